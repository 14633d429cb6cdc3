# Build settings. The addresses of the outside parties are compiled in as constants; the default
# build points at the loopback stand-ins (standins/), so a fresh checkout runs offline.
option(VORLEK_BUILD_TESTS "Build the tests" ON)
option(VORLEK_BUILD_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(VORLEK_BUILD_BENCH "Build the benchmarks" OFF)
option(VORLEK_SANITIZE "Build with AddressSanitizer and UBSan" OFF)

# Torrent search site: scheme, host and path prefix; the result pages live under "<root>/search/".
# The address must contain "bt".
set(VORLEK_TORRENT_SITE_ROOT "http://127.0.0.1:18431/bt" CACHE STRING "Root address of the torrent search site")
# Maker's web server: host (and port) only; the programs add "http://" and the paths.
set(VORLEK_MAKER_HOST "127.0.0.1:18432" CACHE STRING "Host of the maker's web server")
# Cloud drive web site, where the desktop client's download page lives (HTTPS).
set(VORLEK_CLOUD_SITE_HOST "127.0.0.1:18433" CACHE STRING "Host of the cloud drive web site")
# Support chat group number shown in the window caption.
set(VORLEK_SUPPORT_GROUP "226105372" CACHE STRING "Support chat group number for the caption")
# SHA-256 of the DER certificate that must have signed a downloaded installer.
# The default is the committed test publisher (tests/data/signing/), for the loopback stand-ins;
# a release build sets the real publisher certificate's hash.
set(VORLEK_PUBLISHER_CERT_SHA256 "8521c95aa8dce20f4a3e69e01852c5ecd71fae14dda77a36fdad401c8ae97815" CACHE STRING "Pinned publisher certificate (SHA-256 of its DER bytes, hex)")

if(VORLEK_SANITIZE AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(vorlek_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
endfunction()
