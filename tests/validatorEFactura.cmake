# Read by ctest after the tests are listed (tests/CMakeLists.txt).
set_tests_properties(
  "EFacturaTest.EveryKindOfInvoiceIsAcceptedWithWhatItMeansOrRefusedWithAMessage"
  "EFacturaTest.RandomInvoicesAreAcceptedAndAgreeWithTheirStoredAndPrintedTotals"
  "RoFacturaDateEmitentTest.InvoicesExportedFromTheGeneratedTemplateAreAccepted"
  PROPERTIES TIMEOUT 900 RESOURCE_LOCK validator_efactura)
