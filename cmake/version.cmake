# The game's one version is the project() line's; this writes it, with the desktop identity, into
# a header the program includes, so that no other copy can drift from it.
set(BRASSVALE_APP_ID "org.brassvale.Brassvale")
configure_file(${CMAKE_CURRENT_LIST_DIR}/brassvale_version.h.in
               ${PROJECT_BINARY_DIR}/include/brassvale_version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/include)
