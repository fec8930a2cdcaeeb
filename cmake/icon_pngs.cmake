# The icon's PNGs, 16-256 px, rendered from the SVG at build time so that they never drift from it. They serve
# the desktop's icon theme, the Windows .ico and the window's icon wherever the SVG icon engine is missing. A
# cross build cannot run a render_icon of its own: it is handed one built for the build machine
# (scripts/build-windows.sh does that). Sets icon_pngs, icon_png_<size> and the target icon_pngs.
set(app_id cn.varnholt.KeywordScout)
set(app_icon_svg ${PROJECT_SOURCE_DIR}/desktop/${app_id}.svg)
if(CMAKE_CROSSCOMPILING)
    set(RENDER_ICON "" CACHE FILEPATH "render_icon built for the build machine, for cross builds")
    if(NOT EXISTS "${RENDER_ICON}")
        message(FATAL_ERROR "a cross build renders the icon with a render_icon for the build machine: set RENDER_ICON")
    endif()
    set(render_icon ${RENDER_ICON})
else()
    find_package(Qt6 REQUIRED COMPONENTS Svg)
    add_executable(render_icon desktop/render_icon.cpp)
    target_link_libraries(render_icon PRIVATE Qt6::Svg project_options)
    set(render_icon render_icon)
endif()

set(icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
    set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${app_id}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${render_icon} ${app_icon_svg} ${size} ${png}
        DEPENDS ${render_icon} ${app_icon_svg}
        VERBATIM)
    list(APPEND icon_pngs ${png})
    set(icon_png_${size} ${png})
endforeach()
add_custom_target(icon_pngs ALL DEPENDS ${icon_pngs})
