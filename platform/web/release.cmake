# The page's release: the SHA-256 of each of its files, and the release's
# name made from them (and from the worker's own template, so that a change
# to the worker alone is a release too), written into the page's worker,
# sw.js, from sw.js.in. Run by the page's build once every file is written:
#
#   cmake -DOUT=PAGE_DIR -DFILES="index.html;lexaton.js;..." -DTEMPLATE=sw.js.in -P release.cmake
foreach(var OUT FILES TEMPLATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "release.cmake needs -D${var}=...")
  endif()
endforeach()

file(SHA256 ${TEMPLATE} template_hash)
set(listing "${template_hash}  sw.js.in\n")
set(LEXATON_RELEASE_FILES "")
list(SORT FILES)
foreach(name IN LISTS FILES)
  if(NOT EXISTS ${OUT}/${name})
    message(FATAL_ERROR "${OUT}/${name}: a file of the release is missing")
  endif()
  file(SHA256 ${OUT}/${name} hash)
  string(APPEND listing "${hash}  ${name}\n")
  string(APPEND LEXATON_RELEASE_FILES "  '${name}': '${hash}',\n")
endforeach()
string(REGEX REPLACE ",\n$" "" LEXATON_RELEASE_FILES "${LEXATON_RELEASE_FILES}")
string(SHA256 release_hash "${listing}")
string(SUBSTRING ${release_hash} 0 16 LEXATON_RELEASE)
# Written only when it changes, so that an unchanged release keeps its
# worker byte for byte (and the browser sees no update).
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)
file(WRITE ${OUT}/release.txt "${LEXATON_RELEASE}\n${listing}")
