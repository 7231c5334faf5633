# The page (make web): the game built by emcc on the browser's back end,
# written into LEXATON_WEB_OUT as a folder any static web host can serve:
# index.html and the page's own script (platform/web/page/*.js), lexaton.js,
# lexaton.wasm and data/, the game's data files as the data tool built them
# (LEXATON_WEB_DATA, a built game folder).
set(LEXATON_WEB_DATA "" CACHE PATH "a built game folder, whose data files the page serves")
set(LEXATON_WEB_OUT ${CMAKE_BINARY_DIR}/page CACHE PATH "where the page is written")
if(NOT IS_DIRECTORY "${LEXATON_WEB_DATA}")
  message(FATAL_ERROR "LEXATON_WEB_DATA must name a built game folder (make web builds one)")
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
  --js-library ${CMAKE_SOURCE_DIR}/platform/web/library.js)
set_property(TARGET lexaton APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/library.js)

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

# The page's script, a file for each of its parts, beside it as it is.
file(GLOB web_scripts LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/page/*.js)
set(web_script_copies "")
foreach(file IN LISTS web_scripts)
  get_filename_component(name ${file} NAME)
  list(APPEND web_script_copies ${LEXATON_WEB_OUT}/${name})
  add_custom_command(OUTPUT ${LEXATON_WEB_OUT}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${file} ${LEXATON_WEB_OUT}/${name}
                     DEPENDS ${file} VERBATIM)
endforeach()
add_custom_target(web_data ALL DEPENDS ${web_data_copies} ${web_script_copies})
