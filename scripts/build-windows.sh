#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows (x86_64-w64-mingw32) from Debian's archive alone: the MinGW-w64
# compilers and zlib come as packages, PCRE2, curl, ICU, SQLite, libxlsxwriter, friso, OpenSSL, Qt base, libpq and
# Qt's PostgreSQL driver are built here from Debian's sources (`apt-get source`; a deb-src entry for the archive is
# added when missing). Each library is installed into build-windows/prefix and kept there, so a second run only
# rebuilds the program. Packs the program (the window's keyword_scout.exe and the command line's console program
# keyword_scout.com) with every DLL it needs, the Qt plugins and friso's lexicons into dist/keyword-scout-win64.zip,
# makes the installer dist/keyword-scout-setup.exe from the same files (windows/installer.nsi) and prints how long
# each step took.
# Library builds run under `nice -n 19`, the program's and the packing under `nice -n 10`.
#
# Usage: scripts/build-windows.sh [--only STEP[,STEP...]] [--build-dir DIR] [--zip FILE] [--installer FILE]
#                                 [-DSETTING=value ...]
#   --only       run just these steps (packages sources pcre2 curl icu-host icu sqlite xlsxwriter friso openssl
#                qtbase libpq qsqlpsql render-icon program pack installer); the libraries' own steps may run side by
#                side in separate invocations once pcre2 is installed
#   --build-dir  the program's build folder (default build-windows/program)
#   --zip        the zip to write (default dist/keyword-scout-win64.zip)
#   --installer  the installer to write (default dist/keyword-scout-setup.exe)
#   -D...        the program's settings (cmake/settings.cmake), as for the Linux build
# Environment: JOBS (default 2).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Resolved, so that the paths the libraries record stay valid from a worktree that shares the folder by a link.
tree=$(realpath -m "$root/build-windows")
prefix=$tree/prefix
sources=$tree/sources
logs=$tree/logs
toolchain=$root/cmake/mingw-w64-x86_64.cmake
triplet=x86_64-w64-mingw32
jobs=${JOBS:-2}
program_build=$tree/program
zip=$root/dist/keyword-scout-win64.zip
installer=$root/dist/keyword-scout-setup.exe
only=""
settings=()

while [ $# -gt 0 ]; do
    case $1 in
        --only) only=,$2, && shift 2 ;;
        --build-dir) program_build=$(realpath -m "$2") && shift 2 ;;
        --zip) zip=$(realpath -m "$2") && shift 2 ;;
        --installer) installer=$(realpath -m "$2") && shift 2 ;;
        -D*) settings+=("$1") && shift ;;
        *) echo "build-windows.sh: unknown argument $1" >&2 && exit 2 ;;
    esac
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
slow=(nice -n 19)
timings=()

log() { echo "build-windows.sh: $*" >&2; }

# Runs step $1 unless it was left out with --only or `$2` (a test) says its result is already there. Its output
# goes to logs/<step>.log; on failure the log's last lines are shown.
step() {
    local name=$1 done_test=$2
    shift 2
    if [ -n "$only" ] && [[ $only != *,$name,* ]]; then
        return 0
    fi
    if eval "$done_test"; then
        timings+=("$(printf '%-9s already there' "$name")")
        return 0
    fi
    mkdir -p "$logs"
    local started=$SECONDS
    log "$name: started $(date -u +%H:%M:%S) UTC, log $logs/$name.log"
    # In the background, because a command tested by `if` or `||` would run with `set -e` switched off.
    local status=0
    ("$@") >"$logs/$name.log" 2>&1 &
    wait $! || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$logs/$name.log" >&2
        log "$name: FAILED after $(duration $((SECONDS - started))); the whole log is $logs/$name.log"
        exit 1
    fi
    timings+=("$(printf '%-9s %s' "$name" "$(duration $((SECONDS - started)))")")
    log "$name: done in $(duration $((SECONDS - started)))"
}

duration() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

print_timings() {
    [ ${#timings[@]} -eq 0 ] && return 0
    log "steps:"
    printf '  %s\n' "${timings[@]}" >&2
}
trap print_timings EXIT

install_packages() {
    WITH_WINDOWS=1 "$root/scripts/install-deps.sh"
}

# A deb-src stanza beside every deb stanza of the deb822 sources, same URIs, suites and components.
source_entry_present() {
    grep -Eqs '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources \
        /etc/apt/sources.list.d/*.list
}

add_source_entry() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
    done | $sudo tee /etc/apt/sources.list.d/keyword-scout-src.sources >/dev/null
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee -a /etc/apt/sources.list.d/keyword-scout-src.list >/dev/null
    fi
    $sudo apt-get -o DPkg::Lock::Timeout=1200 update -qq
}

# The folder `apt-get source` unpacked package $1 into (its sources with Debian's patches applied).
source_dir() {
    find "$sources/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

source_packages=(pcre2 curl icu sqlite3 libxlsxwriter friso openssl postgresql-15 qt6-base)

all_sources_present() {
    local package
    for package in "${source_packages[@]}"; do
        [ -n "$(source_dir "$package" 2>/dev/null)" ] || return 1
    done
}

# The newest version whose files the archive still serves: a security update's sources can be gone from a
# mirror while its index still names them.
fetch_source() {
    local package=$1 version
    rm -rf "${sources:?}/$package"
    mkdir -p "$sources/$package"
    for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | uniq); do
        if (cd "$sources/$package" && apt-get source -qq "$package=$version"); then
            echo "$package: $version"
            return 0
        fi
        echo "$package $version: not served, trying an older one"
        find "$sources/$package" -mindepth 1 -delete
    done
    return 1
}

fetch_sources() {
    local package
    [ -n "$(apt-cache showsrc pcre2 2>/dev/null)" ] || $sudo apt-get -o DPkg::Lock::Timeout=1200 update -qq
    # Only what is missing: a source already here may be under a library's build.
    for package in "${source_packages[@]}"; do
        [ -n "$(source_dir "$package" 2>/dev/null)" ] || fetch_source "$package"
    done
}

# CMake for a library's own build, cross-compiling into the prefix.
cross_cmake() {
    "${slow[@]}" cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DMINGW_PREFIX="$prefix" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@"
}

build_and_install() {
    "${slow[@]}" cmake --build "$1" -j"$jobs"
    "${slow[@]}" cmake --install "$1"
}

build_pcre2() {
    cross_cmake -S "$(source_dir pcre2)" -B "$tree/pcre2" -DBUILD_SHARED_LIBS=ON -DBUILD_STATIC_LIBS=OFF \
        -DPCRE2_SUPPORT_JIT=ON -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF
    build_and_install "$tree/pcre2"
}

# TLS through Schannel: peers are checked against the Windows certificate store, no CA bundle is compiled in.
build_curl() {
    cross_cmake -S "$(source_dir curl)" -B "$tree/curl" -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF \
        -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF \
        -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none -DCURL_ZLIB=ON -DUSE_LIBIDN2=OFF -DCURL_USE_LIBSSH2=OFF \
        -DCURL_DISABLE_LDAP=ON
    build_and_install "$tree/curl"
}

icu_options=(--disable-tests --disable-samples --disable-extras --disable-icuio)

# The cross build runs this build's tools (icupkg, pkgdata) to package the data for Windows. They only repack
# the prebuilt data, so they are built unoptimised, which compiles faster.
build_icu_host() {
    rm -rf "$tree/icu-host"
    mkdir -p "$tree/icu-host"
    (cd "$tree/icu-host" && "${slow[@]}" "$(source_dir icu)/source/configure" "${icu_options[@]}" \
        CFLAGS=-O0 CXXFLAGS=-O0 &&
        "${slow[@]}" make -j"$jobs")
    touch "$tree/icu-host/built"
}

# ICU's data cut to what the program opens: the GBK converter ("windows-936-2000", an extension of IBM's 1386
# table), GB18030 and the alias table that ucnv_open looks names up in. UTF-8 and UTF-16 need no data. The
# full data would make icudt*.dll some 30 MB.
icu_data_items=(cnvalias.icu windows-936-2000.cnv ibm-1386_P100-2001.cnv gb18030.cnv)
icu_data_list=$prefix/share/keyword-scout/icu-data-items.txt

icu_data_is_cut() {
    [ -f "$prefix/lib/pkgconfig/icu-uc.pc" ] && [ "$(cat "$icu_data_list" 2>/dev/null)" = "${icu_data_items[*]}" ]
}

host_icupkg() {
    LD_LIBRARY_PATH="$tree/icu-host/lib" "$tree/icu-host/bin/icupkg" "$@"
}

# Takes the items out of the prebuilt data that Debian's source carries and packs them into archive $1, which
# the cross build then turns into the data DLL. icupkg refuses an item whose base is left out.
cut_icu_data() {
    local full items=$tree/icu-data/items
    full=$(find "$(source_dir icu)/source/data/in" -name 'icudt*l.dat' -print -quit)
    rm -rf "$tree/icu-data"
    mkdir -p "$items"
    printf '%s\n' "${icu_data_items[@]}" >"$tree/icu-data/items.txt"
    host_icupkg -x "$tree/icu-data/items.txt" -d "$items" "$full"
    host_icupkg -tl -s "$items" -a "$tree/icu-data/items.txt" new "$1"
    host_icupkg -l "$1"
}

build_icu() {
    local data
    data=$tree/icu-data/$(basename "$(find "$(source_dir icu)/source/data/in" -name 'icudt*l.dat' -print -quit)")
    cut_icu_data "$data"
    rm -rf "$tree/icu"
    mkdir -p "$tree/icu"
    (cd "$tree/icu" && "${slow[@]}" "$(source_dir icu)/source/configure" "${icu_options[@]}" \
        --host=$triplet --with-cross-build="$tree/icu-host" --prefix="$prefix" \
        CC=$triplet-gcc-posix CXX=$triplet-g++-posix &&
        "${slow[@]}" make -j"$jobs" ICUDATA_SOURCE_ARCHIVE="$data" &&
        "${slow[@]}" make install ICUDATA_SOURCE_ARCHIVE="$data")
    mkdir -p "$(dirname "$icu_data_list")"
    echo "${icu_data_items[*]}" >"$icu_data_list"
}

# Debian's SQLite source is the full tree: the single-file amalgamation is generated on the build machine (with
# tclsh), then compiled for Windows into sqlite3.dll with the compile-time options of Debian's own build that
# matter to Qt's driver and to the history (column metadata, threads, URIs); Qt finds it by header and import
# library.
build_sqlite() {
    local source host
    source=$(source_dir sqlite3)
    host=$tree/sqlite-amalgamation
    rm -rf "$host" "$tree/sqlite"
    mkdir -p "$host" "$tree/sqlite" "$prefix/bin" "$prefix/lib" "$prefix/include"
    (cd "$host" && "${slow[@]}" "$source/configure" --disable-tcl && "${slow[@]}" make sqlite3.c)
    (cd "$tree/sqlite" && "${slow[@]}" $triplet-gcc-posix -O2 -shared -o sqlite3.dll "$host/sqlite3.c" \
        -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_USE_URI=1 \
        -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_RTREE=1 -DSQLITE_ENABLE_JSON1 \
        -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_API='__declspec(dllexport)' -Wl,--out-implib,libsqlite3.dll.a)
    cp "$tree/sqlite/sqlite3.dll" "$prefix/bin/"
    cp "$tree/sqlite/libsqlite3.dll.a" "$prefix/lib/"
    cp "$host/sqlite3.h" "$prefix/include/"
}

# Excel workbooks, against MinGW's zlib, with the minizip that the source carries (MinGW has none of its own).
build_xlsxwriter() {
    cross_cmake -S "$(source_dir libxlsxwriter)" -B "$tree/xlsxwriter" -DBUILD_SHARED_LIBS=ON \
        -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
    build_and_install "$tree/xlsxwriter"
}

# friso, the Chinese word segmenter, as libfriso.dll. Debian's source builds it with autotools but carries no
# generated configure, and the library is its nine C files with nothing to configure: they are compiled here
# directly. Patched so that it opens lexicon paths as UTF-8, as on Linux (windows/friso-utf8-paths.patch).
# friso.pc says what Debian's does, so the program finds friso the same way on both systems.
build_friso() {
    local source version build=$tree/friso
    source=$(source_dir friso)
    rm -rf "$build"
    mkdir -p "$build" "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include/friso"
    cp -r "$source/src" "$build/"
    patch -d "$build" -p1 <"$root/windows/friso-utf8-paths.patch"
    (cd "$build/src" && "${slow[@]}" $triplet-gcc-posix -O2 -shared -o libfriso.dll friso*.c \
        -Wl,--out-implib,libfriso.dll.a)
    cp "$build/src/libfriso.dll" "$prefix/bin/"
    cp "$build/src/libfriso.dll.a" "$prefix/lib/"
    cp "$build/src/friso.h" "$build/src/friso_API.h" "$build/src/friso_ctype.h" "$prefix/include/friso/"
    version=$(sed -n 's/^AC_INIT(\[friso\], \[\([^]]*\)\].*/\1/p' "$source/configure.ac")
    cat >"$prefix/lib/pkgconfig/friso.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: Friso
Description: Chinese word segmenter library
Version: $version
Libs: -L\${libdir} -lfriso
Cflags: -I\${includedir}/friso
EOF
}

# OpenSSL for libpq's TLS, as libcrypto-3-x64.dll and libssl-3-x64.dll. Only the DLLs are built (the static
# libraries would compile every file twice), optimised for size, and without what a PostgreSQL client's TLS
# does not use: engines and provider modules, the legacy and national ciphers and digests, DTLS, OCSP,
# certificate transparency, CMS, CMP, time stamps, SRP, compression. The folders OpenSSL reads its configuration
# and modules from are compiled in: they are made those of OpenSSL's own Windows builds, which only an
# administrator can write to, instead of the build machine's prefix, which on Windows would name a folder that
# any user can create (\work\...). Configure takes only absolute build-machine paths, so they go to make.
openssl_folders=("OPENSSLDIR=C:/Program Files/Common Files/SSL" "ENGINESDIR=C:/Program Files/OpenSSL/lib/engines-3"
    "MODULESDIR=C:/Program Files/OpenSSL/lib/ossl-modules")
openssl_options=(no-tests no-engine no-legacy no-module no-idea no-seed no-bf no-cast no-rc2 no-rc4 no-md4 no-mdc2
    no-whirlpool no-camellia no-aria no-sm2 no-sm3 no-sm4 no-siphash no-srp no-gost no-comp no-ts no-cms no-cmp
    no-ocsp no-ct no-dtls no-srtp no-nextprotoneg no-rfc3779 no-scrypt)

build_openssl() {
    local source build=$tree/openssl
    source=$(source_dir openssl)
    rm -rf "$build"
    mkdir -p "$build" "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include/openssl"
    (cd "$build" && "${slow[@]}" perl "$source/Configure" mingw64 --prefix="$prefix" --libdir=lib shared \
        "${openssl_options[@]}" -Os CC=$triplet-gcc-posix AR=$triplet-ar RANLIB=$triplet-ranlib RC=$triplet-windres &&
        "${slow[@]}" make -j"$jobs" "${openssl_folders[@]}" build_generated &&
        "${slow[@]}" make -j"$jobs" "${openssl_folders[@]}" libcrypto-3-x64.dll libssl-3-x64.dll \
            libcrypto.pc libssl.pc openssl.pc)
    cp "$build"/lib{crypto,ssl}-3-x64.dll "$prefix/bin/"
    cp "$build"/lib{crypto,ssl}.dll.a "$prefix/lib/"
    cp "$source"/include/openssl/*.h "$build"/include/openssl/*.h "$prefix/include/openssl/"
    cp "$build"/{libcrypto,libssl,openssl}.pc "$prefix/lib/pkgconfig/"
}

# libpq, PostgreSQL's client library, as libpq.dll, for Qt's PostgreSQL driver: of Debian's PostgreSQL 15 source
# only src/interfaces/libpq is built (with the parts of src/port and src/common it links), its TLS through the
# OpenSSL above; without zlib, readline and ICU, which only the server and its tools use. libpq reads the
# system's pg_service.conf from a folder compiled in: as with OpenSSL, one only an administrator can write to
# (the PostgreSQL build appends /postgresql), not the build machine's prefix. Besides libpq's own headers, those
# libpq-fe.h includes and the version that CMake's FindPostgreSQL reads.
build_libpq() {
    local source build=$tree/libpq
    source=$(source_dir postgresql-15)
    rm -rf "$build"
    mkdir -p "$build"
    (cd "$build" && "${slow[@]}" "$source/configure" --host=$triplet --prefix="$prefix" \
        --sysconfdir="C:/Program Files/PostgreSQL/etc" --with-ssl=openssl \
        --without-readline --without-zlib --without-icu CC=$triplet-gcc-posix CPPFLAGS="-I$prefix/include" \
        LDFLAGS="-L$prefix/lib" &&
        "${slow[@]}" make -j"$jobs" -C src/interfaces/libpq &&
        "${slow[@]}" make -C src/interfaces/libpq install)
    cp "$source/src/include/postgres_ext.h" "$source/src/include/pg_config_manual.h" \
        "$build"/src/include/pg_config{,_ext,_os}.h "$prefix/include/"
}

# Qt base's PostgreSQL driver, qsqlpsql.dll, against that libpq. Qt base is not built again: its sqldrivers
# folder is a CMake project of its own against the installed Qt (qt-cmake), the way Qt adds a driver to an
# installation, here with the PostgreSQL driver alone.
build_qsqlpsql() {
    "${slow[@]}" "$prefix/bin/qt-cmake" -G Ninja -S "$(source_dir qt6-base)/src/plugins/sqldrivers" \
        -B "$tree/qsqlpsql" -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" -DMINGW_PREFIX="$prefix" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DFEATURE_sql_psql=ON \
        -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF \
        -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF
    build_and_install "$tree/qsqlpsql"
}

# Core, Gui, Widgets, Sql with its SQLite driver (against the SQLite above: Debian's source drops Qt's bundled
# copy) and the Windows platform plugin, with the build machine's Qt tools (moc, rcc, uic) from Debian. The
# Windows plugin needs OpenGL on and tablet events off (Debian's source lacks the bundled wintab.h).
# Qt keeps its own copy of PCRE2 (16-bit); the program's PCRE2 is the 8-bit one above. Left out: the modules
# the program does not use. Direct2D must stay: Qt 6.4.2 compiles the DirectWrite font engine only with it, and
# the Windows platform plugin does not link without that engine. Optimised for size: Qt's three DLLs were three
# quarters of the zip, and -Os takes them from 9.5 MB to 6.5 MB compressed.
build_qtbase() {
    cross_cmake -S "$(source_dir qt6-base)" -B "$tree/qtbase" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON \
        -DFEATURE_icu=OFF -DFEATURE_system_zlib=ON -DFEATURE_system_pcre2=OFF \
        -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON -DFEATURE_sql_odbc=OFF \
        -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF \
        -DFEATURE_sql_db2=OFF -DFEATURE_optimize_size=ON
    build_and_install "$tree/qtbase"
}

# The icon's PNGs are rendered from the SVG with Qt SVG, which only the build machine has: render_icon is built
# for it from the same sources, in a build of its own with nothing else.
render_icon=$tree/host-tools/render_icon
build_render_icon() {
    nice -n 10 cmake -S "$root" -B "$tree/host-tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWITH_TESTS=OFF \
        -DWITH_STANDIN=OFF
    nice -n 10 cmake --build "$tree/host-tools" --target render_icon -j"$jobs"
}

# The project's own CMake, finding curl, PCRE2 and ICU through their pkg-config files in the prefix alone.
# Not a library build: the usual `nice -n 10`.
build_program() {
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$triplet/lib/pkgconfig" PKG_CONFIG_PATH="" \
        nice -n 10 cmake -S "$root" -B "$program_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DMINGW_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        -DWITH_TESTS=OFF -DWITH_STANDIN=OFF -DWARNINGS_AS_ERRORS=ON -DRENDER_ICON="$render_icon" \
        "${settings[@]}"
    nice -n 10 cmake --build "$program_build" --target keyword_scout keyword_scout_console -j"$jobs"
}

# Where the DLLs of the libraries and of the MinGW runtime lie; any other DLL a binary names is Windows' own.
# Asked when packing, since the compiler may only have been installed by this run.
dll_folders() {
    printf '%s\n' "$prefix/bin" "$prefix/lib" "/usr/$triplet/lib" \
        "$(dirname "$($triplet-g++-posix -print-libgcc-file-name)")"
}

find_dll() {
    local folders
    mapfile -t folders < <(dll_folders)
    find "${folders[@]}" -maxdepth 1 -iname "$1" -print -quit 2>/dev/null
}

# Copies into folder $1 every DLL that the binaries in it need, then what those need in turn.
copy_needed_dlls() {
    local folder=$1 binary name found
    local -A seen=()
    local queue
    mapfile -t queue < <(find "$folder" -iname '*.exe' -o -iname '*.com' -o -iname '*.dll')
    while [ ${#queue[@]} -gt 0 ]; do
        binary=${queue[0]}
        queue=("${queue[@]:1}")
        for name in $($triplet-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
            [ -z "${seen[${name,,}]:-}" ] || continue
            seen[${name,,}]=1
            found=$(find_dll "$name")
            if [ -z "$found" ]; then
                echo "from Windows: $name"
            elif [ ! -e "$folder/$(basename "$found")" ]; then
                echo "packed: $name ($found)"
                cp "$found" "$folder/"
                # Without their debug sections: MinGW's libstdc++ alone carries some 20 MB of them.
                "$triplet-strip" --strip-unneeded "$folder/$(basename "$found")"
                queue+=("$folder/$(basename "$found")")
            fi
        done
    done
}

# The program, the Qt platform plugin, styles, SQLite and PostgreSQL drivers, Qt's Chinese texts for its own
# dialogs (the message box's buttons), friso's lexicons and every DLL they need, in one folder named after the
# zip. The program looks for the lexicons in the folder friso beside the .exe: the UTF-8 ones of Debian's source
# (what friso-dict installs on Linux), with friso.lex.ini, which names them.
pack() {
    local name stage dict
    name=$(basename "$zip" .zip)
    stage=$program_build/pack/$name
    dict=$(source_dir friso)/vendors/dict/UTF-8
    rm -rf "$program_build/pack"
    mkdir -p "$stage/platforms" "$stage/styles" "$stage/sqldrivers" "$stage/translations" "$stage/friso"
    cp "$program_build/src/app/keyword_scout.exe" "$program_build/src/app/keyword_scout.com" "$stage/"
    cp "$prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
    cp "$prefix/plugins/styles/"*.dll "$stage/styles/"
    cp "$prefix/plugins/sqldrivers/"{qsqlite,qsqlpsql}.dll "$stage/sqldrivers/"
    cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$stage/translations/"
    printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$stage/qt.conf"
    cp "$dict/friso.lex.ini" "$dict"/lex-*.lex "$stage/friso/"
    "$triplet-strip" "$stage/keyword_scout.exe" "$stage/keyword_scout.com" "$stage"/platforms/*.dll \
        "$stage"/styles/*.dll "$stage"/sqldrivers/*.dll
    copy_needed_dlls "$stage"
    mkdir -p "$(dirname "$zip")"
    rm -f "$zip"
    (cd "$program_build/pack" && zip -r -9 -q "$zip" "$name")
    # Recompressed with 7-Zip's deflate, still a zip that Windows opens by itself: 4 % smaller than zip's own -9,
    # which kept it under 13 MB when OpenSSL came in.
    nice -n 10 advzip -z -2 -q "$zip"
    echo "$zip: $(du -k "$zip" | cut -f1) KiB"
}

# The installer holds the folder that was zipped; its names, version and icon come from the program's build. Its
# uninstaller removes the files of that folder by name, from a list made of it here.
make_installer() {
    local payload
    payload=$program_build/pack/$(basename "$zip" .zip)
    mkdir -p "$(dirname "$installer")"
    "$root/scripts/installer-file-list.sh" "$payload" "$program_build/installer_files.nsh"
    nice -n 10 makensis -V2 -WX -INPUTCHARSET UTF8 -DSETTINGS="$program_build/desktop/installer_settings.nsh" \
        -DPAYLOAD="$payload" -DPAYLOAD_FILES="$program_build/installer_files.nsh" -DOUTFILE="$installer" \
        "$root/windows/installer.nsi"
    echo "$installer: $(du -k "$installer" | cut -f1) KiB"
}

step packages false install_packages
step sources "source_entry_present && all_sources_present" \
    eval "source_entry_present || add_source_entry; fetch_sources"
step pcre2 "[ -f '$prefix/lib/pkgconfig/libpcre2-8.pc' ]" build_pcre2
step curl "[ -f '$prefix/lib/pkgconfig/libcurl.pc' ]" build_curl
step icu-host "icu_data_is_cut || [ -f '$tree/icu-host/built' ]" build_icu_host
step icu icu_data_is_cut build_icu
step sqlite "[ -f '$prefix/include/sqlite3.h' ]" build_sqlite
step xlsxwriter "[ -f '$prefix/lib/pkgconfig/xlsxwriter.pc' ]" build_xlsxwriter
step friso "[ -f '$prefix/lib/pkgconfig/friso.pc' ]" build_friso
step openssl "[ -f '$prefix/lib/pkgconfig/libssl.pc' ]" build_openssl
step qtbase "[ -f '$prefix/plugins/sqldrivers/qsqlite.dll' ]" build_qtbase
step libpq "[ -f '$prefix/lib/pkgconfig/libpq.pc' ]" build_libpq
step qsqlpsql "[ -f '$prefix/plugins/sqldrivers/qsqlpsql.dll' ]" build_qsqlpsql
step render-icon "[ -x '$render_icon' ]" build_render_icon
step program false build_program
step pack false pack
step installer false make_installer
