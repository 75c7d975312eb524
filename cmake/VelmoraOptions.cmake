# Shared compile flags and definitions, carried by one INTERFACE target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_library(velmora_flags INTERFACE)
target_compile_options(velmora_flags INTERFACE -Wall -Wextra)
if(VELMORA_WERROR)
  target_compile_options(velmora_flags INTERFACE -Werror)
endif()
# A precompiled header that cannot be used is otherwise skipped in silence (and the build slows).
if(VELMORA_PCH)
  target_compile_options(velmora_flags INTERFACE -Winvalid-pch)
endif()
if(VELMORA_SANITIZE)
  target_compile_options(velmora_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(velmora_flags INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(velmora_flags INTERFACE
  VELMORA_VERSION="${PROJECT_VERSION}"
  VELMORA_BUILD_NUMBER="${VELMORA_BUILD_NUMBER}")
