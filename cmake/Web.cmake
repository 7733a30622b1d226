# The browser build: the same game sources with the web variants, linked against SDL2, Bullet and
# SQLite built with emcc into COASTER_WEB_DEPS (scripts/web builds them), plus the page in web/.
set(COASTER_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "emcc-built SDL2, Bullet and SQLite")
set(COASTER_WEB_OUT "${CMAKE_BINARY_DIR}/site")

# Header-only libraries come from the desktop's Debian packages, seen through links so that the
# host's other system headers stay out of the browser build.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY ${host_headers})
foreach(dir nlohmann CLI stb)
  if(NOT EXISTS ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

set(web_flags -pthread -fexceptions)
add_compile_options(${web_flags})
# web/compat gives the older C++ library of the browser build the standard <coroutine> names.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(${web_flags})

add_executable(coaster ${COASTER_SOURCES} ${CMAKE_SOURCE_DIR}/src/app/main.Web.cpp)
set_target_properties(coaster PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${COASTER_WEB_OUT} SUFFIX ".js")
target_include_directories(coaster PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(coaster SYSTEM PRIVATE
  ${CMAKE_SOURCE_DIR}/web/compat ${COASTER_WEB_DEPS}/include ${COASTER_WEB_DEPS}/include/SDL2 ${COASTER_WEB_DEPS}/include/bullet
  ${host_headers} ${host_headers}/stb)
target_compile_definitions(coaster PRIVATE COASTER_VERSION="${PROJECT_VERSION}")
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/core/Resources.cpp PROPERTIES
  COMPILE_DEFINITIONS COASTER_SOURCE_RESOURCES="/resources")
target_link_libraries(coaster PRIVATE
  ${COASTER_WEB_DEPS}/lib/libSDL2.a
  ${COASTER_WEB_DEPS}/lib/libBulletDynamics.a ${COASTER_WEB_DEPS}/lib/libBulletCollision.a
  ${COASTER_WEB_DEPS}/lib/libLinearMath.a ${COASTER_WEB_DEPS}/lib/libsqlite3.a)

set(font_dir /usr/share/fonts/truetype/dejavu)
target_link_options(coaster PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sINITIAL_MEMORY=268435456 -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=1073741824 -Wno-pthreads-mem-growth
  -sPTHREAD_POOL_SIZE=8 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=FS
  # SHELL: keeps each flag with its value (CMake drops repeated options otherwise).
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/prerun.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources/levels@/resources/levels"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
set_property(TARGET coaster APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/prerun.js
  ${CMAKE_SOURCE_DIR}/web/library.js)

# The page, its script, the manifest, the service worker and the icons sit beside the game's files.
file(GLOB web_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${COASTER_WEB_OUT}/icon-192.png ${COASTER_WEB_OUT}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${COASTER_WEB_OUT}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/icons/make_icon.py
    192 ${COASTER_WEB_OUT}/icon-192.png 512 ${COASTER_WEB_OUT}/icon-512.png
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/icons/make_icon.py)
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${COASTER_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page_files} ${COASTER_WEB_OUT}
  DEPENDS ${web_page_files} ${COASTER_WEB_OUT}/icon-192.png ${COASTER_WEB_OUT}/icon-512.png)
