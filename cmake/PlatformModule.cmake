# The engine's modules and the game's layers: a static library for each folder, linked to the
# modules it declares. A module's files include headers of its own folder and of the folders it
# declares, nothing else under src/: before the module compiles, the build reads their includes
# (CheckModuleBorders.cmake) and stops at one that crosses a border the module has not declared.

# platform_module(NAME [HEADERS_ONLY] [DEPENDS module...])
# Makes the static library platform_NAME for the folder src/platform/NAME (its sources are added
# with target_sources), linked to the engine modules DEPENDS names; HEADERS_ONLY: an interface
# library, for a folder of headers alone.
function(platform_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "HEADERS_ONLY" "" "DEPENDS")
    list(TRANSFORM arg_DEPENDS PREPEND platform_ OUTPUT_VARIABLE modules)
    list(TRANSFORM arg_DEPENDS PREPEND platform/ OUTPUT_VARIABLE folders)
    cargo_module(platform_${name} platform/${name} ${arg_HEADERS_ONLY} "${modules}" "${folders}")
    set_property(GLOBAL APPEND PROPERTY CARGO_PLATFORM_MODULES platform_${name})
endfunction()

# game_module(NAME [DEPENDS layer...])
# Makes the static library game_NAME for the folder src/NAME, linked to the game layers DEPENDS
# names and to the engine: every engine module is open to the game, its backends are not.
function(game_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
    list(TRANSFORM arg_DEPENDS PREPEND game_ OUTPUT_VARIABLE modules)
    cargo_module(game_${name} ${name} FALSE "${modules};platform" "${arg_DEPENDS};platform/*")
endfunction()

function(cargo_module target folder headers_only modules folders)
    if(headers_only)
        add_library(${target} INTERFACE)
        set(scope INTERFACE)
    else()
        add_library(${target} STATIC)
        set(scope PUBLIC)
    endif()
    target_link_libraries(${target} ${scope} cargo_options ${modules})
    set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
    file(GLOB files CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.borders)
    string(REPLACE ";" "," allowed "${folder};${folders}")
    set(check ${PROJECT_SOURCE_DIR}/cmake/CheckModuleBorders.cmake)
    add_custom_command(OUTPUT ${stamp}
                       COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DALLOWED=${allowed} -DSTAMP=${stamp} -P ${check}
                       DEPENDS ${files} ${check} COMMENT "Checking the includes of ${target}" VERBATIM)
    add_custom_target(${target}_borders DEPENDS ${stamp})
    add_dependencies(${target} ${target}_borders)
endfunction()
