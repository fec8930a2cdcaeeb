# Each folder of src/ is one library, one layer. A layer may include what it links, directly or through the layers
# it links, and nothing else: a header of a layer above it fails the build, before any compiler could let it pass
# (a header alone needs no link).

# The layer folders `target` links, directly or through other layers.
function(linked_layers target result)
    set(found "")
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        get_target_property(links ${current} LINK_LIBRARIES)
        get_target_property(interface_links ${current} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links interface_links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(TARGET ${link} AND IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${link} AND NOT link IN_LIST found)
                list(APPEND found ${link})
                list(APPEND pending ${link})
            endif()
        endforeach()
    endwhile()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

function(check_layer_includes)
    file(GLOB folders LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/*)
    foreach(layer IN LISTS folders)
        if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${layer})
            continue()
        endif()
        if(NOT TARGET ${layer})
            message(FATAL_ERROR "src/${layer} is not a library of the same name: one folder, one library, one layer")
        endif()
        linked_layers(${layer} allowed)
        list(JOIN allowed "," allowed)
        set(layer_dir ${PROJECT_SOURCE_DIR}/src/${layer})
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${layer_dir}/*.h ${layer_dir}/*.cpp)
        set(stamp ${PROJECT_BINARY_DIR}/layers/${layer}.checked)
        add_custom_command(OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DLAYER_DIR=${layer_dir} -DALLOWED=${allowed} -DSTAMP=${stamp}
                    -P ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake
            DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake
            COMMENT "Checking that ${layer} includes no layer above it" VERBATIM)
        add_custom_target(${layer}_includes DEPENDS ${stamp})
        add_dependencies(${layer} ${layer}_includes)
    endforeach()
endfunction()
