# A fuzz build tree (LUMERANDO_BUILD_FUZZ): every library is compiled with address and
# undefined-behaviour sanitizers and libFuzzer's coverage, so the fuzz targets in fuzz/ link
# the same libraries, from the same source lists, as the programs do.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "LUMERANDO_BUILD_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++-14")
endif()
set(LUM_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-sanitize=vptr
    -fno-omit-frame-pointer)
add_compile_options(${LUM_SANITIZE} -fsanitize=fuzzer-no-link)
add_link_options(${LUM_SANITIZE})
