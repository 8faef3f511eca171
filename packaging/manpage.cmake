# Writes the gzipped manual page chronivo(1) with help2man from the built program's --help and --version.
# The help text names the folder the program runs from; the page names the package's instead.
# Variables: HELP2MAN, PROGRAM, INCLUDE, PACKAGE_PROGRAM_DIR, OUTPUT.
get_filename_component(build_program_dir "${PROGRAM}" DIRECTORY)
get_filename_component(build_program_dir "${build_program_dir}" REALPATH)
string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
# No display is needed; a sanitizer build keeps its leak report out of the text.
set(run ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 --unset=DISPLAY --unset=WAYLAND_DISPLAY)
# "Chronivo 2.1": help2man would take the capitalised word for the command's name.
execute_process(COMMAND ${run} ${PROGRAM} --version OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "^[^ ]+ ([^\n]+)\n.*$" "\\1" version "${version}")
execute_process(COMMAND ${run} ${HELP2MAN} --no-info --section=1 "--name=employee time clock station"
    --version-string=${version} --include=${INCLUDE} --output=${page} ${PROGRAM}
  COMMAND_ERROR_IS_FATAL ANY)
file(READ "${page}" text)
string(REPLACE "-" "\\-" escaped_dir "${build_program_dir}")
string(REPLACE "${escaped_dir}" "${PACKAGE_PROGRAM_DIR}" text "${text}")
string(REPLACE "${build_program_dir}" "${PACKAGE_PROGRAM_DIR}" text "${text}")
file(WRITE "${page}" "${text}")
execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
