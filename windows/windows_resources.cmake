# Included by desktop/CMakeLists.txt on Windows: the program's icon as an .ico with the sizes 16-256 made from
# the PNGs of cmake/icon_pngs.cmake (icotool; 256 stored as PNG, as Windows expects), the resource file
# that puts it and the version information into keyword_scout.exe and keyword_scout.com, and the installer's settings.
find_program(ICOTOOL icotool REQUIRED)
set(windows_ico ${CMAKE_CURRENT_BINARY_DIR}/keyword_scout.ico)
add_custom_command(OUTPUT ${windows_ico}
    COMMAND ${ICOTOOL} --create --output=${windows_ico} ${icon_png_16} ${icon_png_24} ${icon_png_32} ${icon_png_48}
            ${icon_png_64} ${icon_png_128} --raw=${icon_png_256}
    DEPENDS ${icon_pngs}
    VERBATIM)
add_custom_target(windows_icon DEPENDS ${windows_ico})
add_dependencies(windows_icon icon_pngs)

# The window's program and the console's each carry the icon and the version information under their own name.
foreach(program IN ITEMS keyword_scout keyword_scout_console)
    get_target_property(original_name ${program} OUTPUT_NAME)
    if(NOT original_name)
        set(original_name ${program})
    endif()
    get_target_property(original_suffix ${program} SUFFIX)
    if(NOT original_suffix)
        set(original_suffix .exe)
    endif()
    set(ORIGINAL_FILENAME ${original_name}${original_suffix})
    set(windows_rc ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/windows/keyword_scout.rc.in ${windows_rc} @ONLY)
    target_sources(${program} PRIVATE ${windows_rc})
    set_source_files_properties(${windows_rc} TARGET_DIRECTORY ${program} PROPERTIES OBJECT_DEPENDS ${windows_ico})
    add_dependencies(${program} windows_icon)
endforeach()

# What windows/installer.nsi takes from the build: names, version, publisher and the icon.
configure_file(${PROJECT_SOURCE_DIR}/windows/installer_settings.nsh.in
               ${CMAKE_CURRENT_BINARY_DIR}/installer_settings.nsh @ONLY)
