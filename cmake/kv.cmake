# The save store and the HTTP client live in the engine library (globbed from platform/); their tests
# need a real HTTPS server (cpp-httplib) and OpenSSL to make a throwaway certificate.
find_package(OpenSSL REQUIRED)
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# The test binary is defined after the fragments are read, so attach to it once it exists.
function(orvane_kv_link_tests)
  target_link_libraries(orvane_tests PRIVATE PkgConfig::CPP_HTTPLIB OpenSSL::SSL OpenSSL::Crypto)
endfunction()
cmake_language(DEFER CALL orvane_kv_link_tests)
