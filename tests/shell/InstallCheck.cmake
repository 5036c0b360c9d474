# Installs the build into a fresh prefix below WORK and checks what a person then finds there:
# cmake -DBUILD=<build dir> -DWORK=<scratch dir> -P InstallCheck.cmake
file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/usr")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(file lib/corvalen/corvalen lib/corvalen/corvalen-batch lib/corvalen/mp3enc lib/corvalen/corvalen.html
             share/applications/corvalen.desktop share/icons/hicolor/32x32/apps/corvalen.png)
    if(NOT EXISTS "${prefix}/${file}")
        message(FATAL_ERROR "missing after the install: ${file}")
    endif()
endforeach()

# bin/ holds relative links into the application directory, so the prefix can move.
foreach(program corvalen corvalen-batch mp3enc)
    set(link "${prefix}/bin/${program}")
    if(NOT IS_SYMLINK "${link}")
        message(FATAL_ERROR "bin/${program} is no link")
    endif()
    file(READ_SYMLINK "${link}" target)
    if(NOT target STREQUAL "../lib/corvalen/${program}")
        message(FATAL_ERROR "bin/${program} points to ${target}")
    endif()
endforeach()

# Both start from bin/: mp3enc directly, and corvalen's hand-off finds mp3enc beside its real self.
execute_process(COMMAND "${prefix}/bin/mp3enc" --version RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^mp3enc ")
    message(FATAL_ERROR "bin/mp3enc --version: ${result} ${version}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_CONFIG_HOME=${WORK}/config" --unset=DISPLAY
                        --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM "${prefix}/bin/corvalen" --version
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "bin/corvalen --version (the hand-off) failed: ${result}")
endif()
# corvalen-batch from bin/ finds mp3enc beside its real self too, and needs no display.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_CONFIG_HOME=${WORK}/config" --unset=DISPLAY
                        --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM "${prefix}/bin/corvalen-batch" --version
                RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^corvalen-batch ")
    message(FATAL_ERROR "bin/corvalen-batch --version: ${result} ${version}")
endif()
file(REMOVE_RECURSE "${WORK}")
