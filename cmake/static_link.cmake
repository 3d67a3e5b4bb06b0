# static_link — how the program's libraries are linked.
#
# A program linked against shared libraries waits, before main, while the dynamic loader
# maps and relocates libstdc++, ncurses and the C library: several milliseconds of every
# start, more than the program's own start-up. So `tervan` is linked statically
# (static-pie, keeping address randomisation) where the system has the static libraries,
# and each library whose static archive is missing falls back to the shared one, as the
# configure output says. The sanitizer build links everything shared (the sanitizers need
# the shared C library).
#
# Sets:
#   TERVAN_CURSES_LIBS   curses for the runtime (ncursesw and tinfo)
#   TERVAN_CRYPT_LIBS    crypt for the password hashes
#   TERVAN_STATIC_LINK   the link option of a fully static program, or empty
option(TERVAN_STATIC "Link the program tervan statically where the static libraries exist" ON)

set(TERVAN_CURSES_LIBS ${CURSES_LIBRARIES})
set(TERVAN_CRYPT_LIBS crypt)
set(TERVAN_STATIC_LINK "")

if(NOT TERVAN_STATIC OR TERVAN_SANITIZE)
  message(STATUS "tervan: linked against the shared libraries")
  return()
endif()

# The static archive of `lib` (libNAME.a) appended to `out`, else the shared library.
# `missing` collects the names of the libraries linked shared.
function(tervan_archive lib out missing)
  find_library(TERVAN_${lib}_ARCHIVE NAMES lib${lib}.a)
  if(TERVAN_${lib}_ARCHIVE)
    set(${out} ${${out}} ${TERVAN_${lib}_ARCHIVE} PARENT_SCOPE)
  else()
    set(${out} ${${out}} ${lib} PARENT_SCOPE)
    set(${missing} ${${missing}} lib${lib} PARENT_SCOPE)
  endif()
endfunction()

set(curses "")
set(crypt "")
set(shared "")
tervan_archive(ncursesw curses shared)
tervan_archive(tinfo curses shared)
tervan_archive(crypt crypt shared)
set(TERVAN_CURSES_LIBS ${curses})
set(TERVAN_CRYPT_LIBS ${crypt})

# The C and C++ libraries as archives, which the compiler names by a full path when it has them.
foreach(lib c stdc++)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${lib}.a
                  OUTPUT_VARIABLE archive OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${archive}")
    list(APPEND shared lib${lib})
  endif()
endforeach()

if(shared)
  list(JOIN shared ", " names)
  message(STATUS "tervan: no static archive of ${names} here: those are linked shared, "
                 "the program is not fully static")
  return()
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX -static-pie TERVAN_HAS_STATIC_PIE)
if(TERVAN_HAS_STATIC_PIE)
  set(TERVAN_STATIC_LINK -static-pie)
else()
  set(TERVAN_STATIC_LINK -static)
endif()
message(STATUS "tervan: linked statically (${TERVAN_STATIC_LINK}): libncursesw.a, libtinfo.a, "
               "libcrypt.a, libstdc++.a, libc.a")
