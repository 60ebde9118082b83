# The browser build (Debian's emscripten): the libraries come from build/web/prefix, built by
# scripts/web/libs.sh from Debian's source packages. Header-only libraries and the ones without a
# CMake package of their own get imported targets here, under the names the desktop build finds.
set(PUMPED_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web/prefix" CACHE PATH "Where scripts/web/libs.sh installed the libraries")
list(PREPEND CMAKE_FIND_ROOT_PATH "${PUMPED_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${PUMPED_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

function(pumped_web_import name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE "${PUMPED_WEB_PREFIX}/include")
  foreach(lib IN LISTS A_LIBS)
    target_link_libraries(${name} INTERFACE "${PUMPED_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
endfunction()

pumped_web_import(nlohmann_json::nlohmann_json)
pumped_web_import(glm::glm)
pumped_web_import(SQLite::SQLite3 LIBS sqlite3)
pumped_web_import(box2d::box2d LIBS box2d)
pumped_web_import(ZLIB::ZLIB LIBS z)

# Every object is built for threads, as the libraries are (see scripts/web/libs.sh). The threads
# come from a pool of web workers started with the page: the store's checkpointer, the navigation
# tiles, the audio mixer and the network's worker each take one.
add_compile_options(-pthread)
add_link_options(-pthread -sPTHREAD_POOL_SIZE=8 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sMAXIMUM_MEMORY=1GB -sTOTAL_STACK=4MB -Wno-pthreads-mem-growth
  "--js-library=${CMAKE_SOURCE_DIR}/src/app/page/sdl-deps.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[pumped_sdl_helpers])

# A program of the build that runs under node at build time or in tests (soundgen, the sim) sees
# the machine's own files.
function(pumped_runs_under_node target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 "--pre-js=${CMAKE_SOURCE_DIR}/src/app/page/node-env.js")
endfunction()
