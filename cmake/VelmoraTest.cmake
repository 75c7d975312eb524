# velmora_add_test(<name> SOURCES <files...> [LIBS <targets...>])
# Builds one QtTest executable and registers it with CTest under the offscreen platform,
# a pinned time zone and a UTF-8 locale.
function(velmora_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_test_support ${ARG_LIBS} Qt6::Test velmora_flags)
  velmora_precompile(${name} REUSE velmora_test_support)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Africa/Ouagadougou;LANG=C.UTF-8;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 600)
endfunction()
