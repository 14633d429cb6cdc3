# Signed and refused test installers for the update-check tests, made from the recorder with the
# committed test keys (see README.md). Included by tests/e2e; needs osslsigncode on the build host.
find_program(VORLEK_OSSLSIGNCODE osslsigncode)
if(VORLEK_OSSLSIGNCODE)
  set(_signing_dir ${CMAKE_CURRENT_LIST_DIR})
  set(_installers_dir ${CMAKE_BINARY_DIR}/tests/e2e/installers)
  set(_installers)
  foreach(name good-sha256 good-sha1 unsigned tampered other-signer table-slack table-in-entry table-second-entry)
    list(APPEND _installers ${_installers_dir}/${name}.exe)
  endforeach()
  add_custom_command(OUTPUT ${_installers}
    COMMAND ${_signing_dir}/make-installers.sh $<TARGET_FILE:recorder> ${_installers_dir}
    DEPENDS recorder ${_signing_dir}/make-installers.sh ${_signing_dir}/pad-cert-table.py ${_signing_dir}/publisher.crt ${_signing_dir}/publisher.key
            ${_signing_dir}/other.crt ${_signing_dir}/other.key
    COMMENT "Signing the test installers")
  add_custom_target(signed_installers ALL DEPENDS ${_installers})
  if(TARGET e2e_tests)
    add_dependencies(e2e_tests signed_installers)
  endif()
else()
  message(WARNING "osslsigncode not found: the update-check tests will find no signed installers")
endif()
