# cmake -DFOLDER=<src/ui> -DSTAMP=<file> -P VelmoraUiIncludes.cmake
# Fails when a file under FOLDER includes the data-access layer: "database/…" or a "*_db.h".
file(GLOB_RECURSE files ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(found "")
foreach(f IN LISTS files)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](database/[^\">]*|[^\">]*_db\\.h)[\">]")
  foreach(line IN LISTS lines)
    string(APPEND found "\n  ${f}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Screens go through their subject's service, never the data-access layer:${found}")
endif()
file(TOUCH ${STAMP})
