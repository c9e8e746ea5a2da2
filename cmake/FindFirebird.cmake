# Debian's firebird-dev ships headers and libfbclient.so but no pkg-config file.
find_path(Firebird_INCLUDE_DIR firebird/Interface.h PATHS /usr/include)
find_library(Firebird_LIBRARY NAMES fbclient PATHS /usr/lib/x86_64-linux-gnu /usr/lib)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Firebird DEFAULT_MSG Firebird_LIBRARY Firebird_INCLUDE_DIR)
if(Firebird_FOUND AND NOT TARGET Firebird::fbclient)
  add_library(Firebird::fbclient UNKNOWN IMPORTED)
  set_target_properties(Firebird::fbclient PROPERTIES
    IMPORTED_LOCATION ${Firebird_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${Firebird_INCLUDE_DIR})
endif()
