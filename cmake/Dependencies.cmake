# Third-party libraries, found through pkg-config (Debian's -dev packages,
# installed by scripts/install-deps). Each becomes an imported target
# korvelt::<name>; korvelt_link_dependencies() links those listed in
# KORVELT_USED_DEPENDENCIES, so the runtime links only what its code calls.
find_package(PkgConfig REQUIRED)

function(korvelt_pkg name module)
  if(NOT TARGET korvelt::${name})
    pkg_check_modules(KORVELT_PKG_${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
    add_library(korvelt::${name} ALIAS PkgConfig::KORVELT_PKG_${name})
  endif()
endfunction()

# The libraries the runtime uses today. Add a name here (and its module below)
# when code starts calling it.
set(KORVELT_USED_DEPENDENCIES
  zlib
  utf8proc
  jsonc
  pcre
  png
  jpeg
  gif
  sdl2
  gl
  zip
  ffi
  tremor
  box2d
  freetype
  curl
)

# name -> pkg-config module
set(KORVELT_PKG_MODULE_zlib      zlib)
set(KORVELT_PKG_MODULE_png       libpng)
set(KORVELT_PKG_MODULE_jpeg      libjpeg)
set(KORVELT_PKG_MODULE_gif       "")          # giflib ships no .pc file: linked by name
set(KORVELT_PKG_MODULE_freetype  freetype2)
set(KORVELT_PKG_MODULE_jsonc     json-c)
set(KORVELT_PKG_MODULE_pcre      libpcre)
set(KORVELT_PKG_MODULE_utf8proc  libutf8proc)
set(KORVELT_PKG_MODULE_tremor    vorbisidec)
set(KORVELT_PKG_MODULE_zip       libzip)
set(KORVELT_PKG_MODULE_box2d     box2d)
set(KORVELT_PKG_MODULE_sdl2      sdl2)
set(KORVELT_PKG_MODULE_gl        gl)
set(KORVELT_PKG_MODULE_egl       egl)
set(KORVELT_PKG_MODULE_curl      libcurl)
set(KORVELT_PKG_MODULE_ffi       libffi)
# Test programs only: the reference Ogg Vorbis encoder and decoder.
set(KORVELT_PKG_MODULE_vorbisenc vorbisenc)
set(KORVELT_PKG_MODULE_vorbisfile vorbisfile)

function(korvelt_link_dependencies target)
  foreach(name ${KORVELT_USED_DEPENDENCIES})
    if(name STREQUAL "gif")
      target_link_libraries(${target} PUBLIC gif)
    elseif(name STREQUAL "curl" OR name STREQUAL "zip")
      # Headers only: the HTTP client and the unzipper open their library when
      # first used, as its dependencies cost much of start-up to load.
      korvelt_pkg(${name} ${KORVELT_PKG_MODULE_${name}})
      target_include_directories(${target} PUBLIC $<TARGET_PROPERTY:korvelt::${name},INTERFACE_INCLUDE_DIRECTORIES>)
    else()
      korvelt_pkg(${name} ${KORVELT_PKG_MODULE_${name}})
      target_link_libraries(${target} PUBLIC korvelt::${name})
    endif()
  endforeach()
endfunction()
