# Read by ctest after the tests are listed (tests/CMakeLists.txt).
set(teste_validator
  "EFacturaTest.EveryKindOfInvoiceIsAcceptedWithWhatItMeansOrRefusedWithAMessage"
  "EFacturaTest.RandomInvoicesAreAcceptedAndAgreeWithTheirStoredAndPrintedTotals"
  "RoFacturaDateEmitentTest.InvoicesExportedFromTheGeneratedTemplateAreAccepted")
foreach(test IN LISTS teste_validator)
  if(TEST "${test}")
    set_tests_properties("${test}" PROPERTIES TIMEOUT 900 RESOURCE_LOCK validator_efactura)
  endif()
endforeach()
