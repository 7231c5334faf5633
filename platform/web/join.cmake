# The page's script: its parts joined, in the order given, into one file.
#
#   cmake -DOUT=page.js -DPARTS="run.js;picture.js;..." -P join.cmake
set(text "")
foreach(part IN LISTS PARTS)
  file(READ ${part} body)
  get_filename_component(name ${part} NAME)
  string(APPEND text "// ---- ${name}\n${body}")
endforeach()
file(WRITE ${OUT} "${text}")
