# Build settings. The addresses of the outside web sites are not among them: they are read at run
# time from the settings file "Vorlek.ini" (built-in defaults are the release's addresses); the
# tests and scripts/run.sh point them at the loopback stand-ins through that file.
option(VORLEK_BUILD_TESTS "Build the tests" ON)
option(VORLEK_BUILD_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(VORLEK_BUILD_BENCH "Build the benchmarks" OFF)
option(VORLEK_SANITIZE "Build with AddressSanitizer and UBSan" OFF)

# The version: MAJOR.MINOR[.PATCH]. The caption shows "V" and this text; the update check compares
# MAJOR * 1000 + MINOR * 100 + PATCH with the version file's number (1.1 is 1100).
set(VORLEK_VERSION "1.1" CACHE STRING "Version of the programs (MAJOR.MINOR or MAJOR.MINOR.PATCH)")
if(NOT VORLEK_VERSION MATCHES "^([0-9]+)\\.([0-9])(\\.([0-9]|[1-9][0-9]))?$")
  message(FATAL_ERROR "VORLEK_VERSION must be MAJOR.MINOR or MAJOR.MINOR.PATCH (minor below 10, patch below 100), not '${VORLEK_VERSION}'")
endif()
set(_patch 0)
if(CMAKE_MATCH_4)
  set(_patch ${CMAKE_MATCH_4})
endif()
set(VORLEK_VERSION_MAJOR ${CMAKE_MATCH_1})
set(VORLEK_VERSION_MINOR ${CMAKE_MATCH_2})
set(VORLEK_VERSION_PATCH ${_patch})
math(EXPR VORLEK_VERSION_NUMBER "${VORLEK_VERSION_MAJOR} * 1000 + ${VORLEK_VERSION_MINOR} * 100 + ${VORLEK_VERSION_PATCH}")
# For scripts/release.sh, which names and describes the installer by it.
file(WRITE ${CMAKE_BINARY_DIR}/version.env
  "version_number=${VORLEK_VERSION_NUMBER}\nversion_major=${VORLEK_VERSION_MAJOR}\nversion_minor=${VORLEK_VERSION_MINOR}\n")
# Only the files that show or compare the version get it, so that a build of another version
# recompiles them alone.
set(VORLEK_VERSION_DEFINITIONS
  VORLEK_VERSION="${VORLEK_VERSION}" VORLEK_VERSION_TEXT=${VORLEK_VERSION} VORLEK_VERSION_NUMBER=${VORLEK_VERSION_NUMBER}
  VORLEK_VERSION_MAJOR=${VORLEK_VERSION_MAJOR} VORLEK_VERSION_MINOR=${VORLEK_VERSION_MINOR}
  VORLEK_VERSION_PATCH=${VORLEK_VERSION_PATCH})

# Support chat group number shown in the window caption.
set(VORLEK_SUPPORT_GROUP "226105372" CACHE STRING "Support chat group number for the caption")

# SHA-256 of the DER certificate that must have signed a downloaded installer. The default is the
# test publisher (tests/data/signing/), whose key is in the repository: fine for the tests, which
# sign their installers with it, and never for a build that users get.
set(VORLEK_TEST_PUBLISHER_CERT_SHA256 "8521c95aa8dce20f4a3e69e01852c5ecd71fae14dda77a36fdad401c8ae97815")
set(VORLEK_PUBLISHER_CERT_SHA256 "${VORLEK_TEST_PUBLISHER_CERT_SHA256}" CACHE STRING "Pinned publisher certificate (SHA-256 of its DER bytes, hex)")
option(VORLEK_RELEASE_BUILD "A build for users (scripts/release.sh): the test publisher pin is refused" OFF)
option(VORLEK_TEST_RELEASE "A release build for CI that pins and signs with the test publisher" OFF)
string(TOLOWER "${VORLEK_PUBLISHER_CERT_SHA256}" _pin)
if(VORLEK_RELEASE_BUILD AND _pin STREQUAL VORLEK_TEST_PUBLISHER_CERT_SHA256)
  if(VORLEK_TEST_RELEASE)
    message(WARNING "TEST RELEASE: this build trusts installers signed with the test publisher key, "
                    "which is public in tests/data/signing. Never give it to users.")
  else()
    message(FATAL_ERROR "A release build must not pin the test publisher: anyone can sign with its key "
                        "(tests/data/signing). Set VORLEK_PUBLISHER_CERT_SHA256 to the SHA-256 of the real "
                        "publisher certificate (DER), or configure a CI test release with -DVORLEK_TEST_RELEASE=ON.")
  endif()
endif()

if(VORLEK_SANITIZE AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(vorlek_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
endfunction()
