# The page (make web): the game built by emcc on the browser's back end,
# written into LEXATON_WEB_OUT as a folder any static web host can serve:
# index.html and the page's own script (page.js, joined from the parts in
# platform/web/page/*.js), lexaton.js, lexaton.wasm and data/, the game's
# data files as the data tool built them (LEXATON_WEB_DATA, a built game
# folder); the app's manifest and icons/
# (LEXATON_WEB_ICONS, the data tool's page icons); and sw.js, the worker
# that keeps the release in the browser, written last with every file's
# SHA-256 (release.cmake).
set(LEXATON_WEB_DATA "" CACHE PATH "a built game folder, whose data files the page serves")
set(LEXATON_WEB_ICONS "" CACHE PATH "the page's icons, as lexaton-data icons --web made them")
set(LEXATON_WEB_OUT ${CMAKE_BINARY_DIR}/page CACHE PATH "where the page is written")
if(NOT IS_DIRECTORY "${LEXATON_WEB_DATA}")
  message(FATAL_ERROR "LEXATON_WEB_DATA must name a built game folder (make web builds one)")
endif()
if(NOT IS_DIRECTORY "${LEXATON_WEB_ICONS}")
  message(FATAL_ERROR "LEXATON_WEB_ICONS must name the page's icons (make web makes them)")
endif()

lexaton_library(lexaton_platform_web platform ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
target_link_libraries(lexaton_platform_web PUBLIC lexaton_platform_script lexaton_platform_posix)

add_executable(lexaton shell/lexaton.cpp)
target_link_libraries(lexaton PRIVATE lexaton_shell)
lexaton_use_backend(lexaton lexaton_platform_web)
set_target_properties(lexaton PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${LEXATON_WEB_OUT})
# The page's own calls that sleep (the waits, the hand-over to the browser,
# the stores of player files) suspend the game's code through ASYNCIFY.
set(web_sleeping lexaton_web_wait lexaton_web_yield lexaton_web_store lexaton_web_forget)
list(JOIN web_sleeping "," web_sleeping)
target_link_options(lexaton PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=[${web_sleeping}] -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=[FS,stringToUTF8,addRunDependency,removeRunDependency]
  --js-library ${CMAKE_SOURCE_DIR}/platform/web/library.js
  --extern-pre-js ${CMAKE_SOURCE_DIR}/platform/web/compile_hint.js)
set_property(TARGET lexaton APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/library.js
             ${CMAKE_SOURCE_DIR}/platform/web/compile_hint.js)

# The page names the data files it loads; they are copied beside it.
file(GLOB web_data LIST_DIRECTORIES false ${LEXATON_WEB_DATA}/LEXATON.*)
set(LEXATON_WEB_DATA_FILES "")
set(web_data_copies "")
foreach(file IN LISTS web_data)
  get_filename_component(name ${file} NAME)
  string(APPEND LEXATON_WEB_DATA_FILES "${name} ")
  list(APPEND web_data_copies ${LEXATON_WEB_OUT}/data/${name})
  add_custom_command(OUTPUT ${LEXATON_WEB_OUT}/data/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${file} ${LEXATON_WEB_OUT}/data/${name}
                     DEPENDS ${file} VERBATIM)
endforeach()
string(STRIP "${LEXATON_WEB_DATA_FILES}" LEXATON_WEB_DATA_FILES)
configure_file(${CMAKE_SOURCE_DIR}/platform/web/index.html.in ${LEXATON_WEB_OUT}/index.html @ONLY)

# The page's script: its parts (platform/web/page/*.js, a file for each)
# joined in this order into one file, page.js, which the browser reads in
# one go before the game's module.
set(web_page_parts run picture keys pointer sound print test storage app)
file(GLOB web_scripts LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/page/*.js)
set(web_part_files "")
foreach(part IN LISTS web_page_parts)
  list(APPEND web_part_files ${CMAKE_SOURCE_DIR}/platform/web/page/${part}.js)
endforeach()
foreach(file IN LISTS web_scripts)
  if(NOT file IN_LIST web_part_files)
    message(FATAL_ERROR "${file}: a part of the page's script that web_page_parts (platform/web/web.cmake) does not name")
  endif()
endforeach()
set(web_script_copies ${LEXATON_WEB_OUT}/page.js)
add_custom_command(OUTPUT ${LEXATON_WEB_OUT}/page.js
                   COMMAND ${CMAKE_COMMAND} -DOUT=${LEXATON_WEB_OUT}/page.js "-DPARTS=${web_part_files}"
                           -P ${CMAKE_SOURCE_DIR}/platform/web/join.cmake
                   DEPENDS ${web_part_files} ${CMAKE_SOURCE_DIR}/platform/web/join.cmake VERBATIM)

# The app's manifest and its icons.
set(web_release_files index.html manifest.webmanifest lexaton.js lexaton.wasm)
set(web_app_copies ${LEXATON_WEB_OUT}/manifest.webmanifest)
add_custom_command(OUTPUT ${LEXATON_WEB_OUT}/manifest.webmanifest
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/manifest.webmanifest
                           ${LEXATON_WEB_OUT}/manifest.webmanifest
                   DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/manifest.webmanifest VERBATIM)
foreach(name icon-192 icon-512 icon-maskable-512 favicon-16 favicon-32)
  list(APPEND web_app_copies ${LEXATON_WEB_OUT}/icons/${name}.png)
  list(APPEND web_release_files icons/${name}.png)
  add_custom_command(OUTPUT ${LEXATON_WEB_OUT}/icons/${name}.png
                     COMMAND ${CMAKE_COMMAND} -E copy ${LEXATON_WEB_ICONS}/${name}.png ${LEXATON_WEB_OUT}/icons/${name}.png
                     DEPENDS ${LEXATON_WEB_ICONS}/${name}.png VERBATIM)
endforeach()
foreach(copy IN LISTS web_data_copies web_script_copies)
  file(RELATIVE_PATH name ${LEXATON_WEB_OUT} ${copy})
  list(APPEND web_release_files ${name})
endforeach()

# The worker, once every file of the release is written (the module with
# lexaton.js, which is linked with it).
add_custom_command(OUTPUT ${LEXATON_WEB_OUT}/sw.js ${LEXATON_WEB_OUT}/release.txt
                   COMMAND ${CMAKE_COMMAND} -DOUT=${LEXATON_WEB_OUT} "-DFILES=${web_release_files}"
                           -DTEMPLATE=${CMAKE_SOURCE_DIR}/platform/web/sw.js.in
                           -P ${CMAKE_SOURCE_DIR}/platform/web/release.cmake
                   DEPENDS lexaton ${web_data_copies} ${web_script_copies} ${web_app_copies}
                           ${LEXATON_WEB_OUT}/index.html ${CMAKE_SOURCE_DIR}/platform/web/sw.js.in
                           ${CMAKE_SOURCE_DIR}/platform/web/release.cmake
                   VERBATIM)
add_custom_target(web_data ALL DEPENDS ${web_data_copies} ${web_script_copies} ${web_app_copies}
                                       ${LEXATON_WEB_OUT}/sw.js)
