# cmake -DOBJDUMP=... -DPROGRAMS="a.exe;b.exe" -P imports_only_kernel32.cmake
# Fails unless every program imports from kernel32.dll and from nothing else:
# a call that reached for a C runtime would show here as another DLL.
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
  if(failed)
    message(SEND_ERROR "${OBJDUMP} -p ${program} failed")
    continue()
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
  string(TOLOWER "${imports}" imports)
  if(NOT imports STREQUAL "dll name: kernel32.dll")
    message(SEND_ERROR "${program} imports: ${imports}")
  endif()
endforeach()
