# Fails unless the Windows executable EXE is marked large-address-aware: a 32-bit
# program so marked may use 4 GB of address space on 64-bit Windows instead of 2.
#   cmake -DEXE=... -P CheckLargeAddressAware.cmake
# Reads the PE header itself: e_lfanew at 0x3C names the "PE\0\0" signature, which the
# COFF header follows; its Characteristics field is at signature + 22.
if(NOT EXISTS "${EXE}")
  message(FATAL_ERROR "no such file: ${EXE}")
endif()
function(read_le out offset size)
  file(READ "${EXE}" hex OFFSET ${offset} LIMIT ${size} HEX)
  string(LENGTH "${hex}" len)
  math(EXPR want "${size} * 2")
  if(NOT len EQUAL want)
    message(FATAL_ERROR "${EXE} ends inside its headers")
  endif()
  # Little-endian: each later byte is more significant.
  set(value "")
  math(EXPR last "${size} - 1")
  foreach(i RANGE ${last})
    math(EXPR at "${i} * 2")
    string(SUBSTRING "${hex}" ${at} 2 byte)
    string(PREPEND value "${byte}")
  endforeach()
  math(EXPR value "0x${value}" OUTPUT_FORMAT DECIMAL)
  set(${out} ${value} PARENT_SCOPE)
endfunction()
read_le(mz 0 2)
if(NOT mz EQUAL 23117)  # "MZ"
  message(FATAL_ERROR "${EXE} is not a Windows executable (no MZ header)")
endif()
read_le(pe 60 4)  # 0x3C
read_le(signature ${pe} 4)
if(NOT signature EQUAL 17744)  # "PE\0\0"
  message(FATAL_ERROR "${EXE} has no PE signature at ${pe}")
endif()
math(EXPR machine_at "${pe} + 4")
read_le(machine ${machine_at} 2)
math(EXPR characteristics_at "${pe} + 22")
read_le(characteristics ${characteristics_at} 2)
math(EXPR laa "${characteristics} & 0x20")
math(EXPR shown "${characteristics}" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR machine_shown "${machine}" OUTPUT_FORMAT HEXADECIMAL)
message(STATUS "machine ${machine_shown}, characteristics ${shown}")
if(laa EQUAL 0)
  message(FATAL_ERROR "${EXE} is not large-address-aware (characteristics ${shown})")
endif()
