# The test build compiles the sources of the Qt-free and drawing libraries and
# of each test program a batch at a time (CMake's unity build): what the
# sources share (the standard library, Qt, GoogleTest, the fixtures) is then
# parsed and generated once a batch rather than once a file. The normal build
# compiles every source alone.
option(RIGMERE_UNITY_BUILD "Compile the sources of the core, drawing and page-model libraries and the test programs in batches" ${RIGMERE_SANITIZE})
# Sources in one batch share one translation unit: two helpers of one name in
# two anonymous namespaces clash, and a file-wide "using namespace" of one
# source reaches the next, where it could quietly choose another function for
# a call. These sources hold such helpers (of one name as another source's, in
# the same library, whatever their parameters), or open a namespace of the
# code, and are compiled alone.
set(RIGMERE_UNITY_ALONE
  src/console/ConsoleLog.cpp
  src/diagrams/layout/NetMapLayout.cpp
  src/intercom/IntercomDiff.cpp
  src/intercom/IntercomEventLog.cpp
  src/intercom/IntercomFacts.cpp
  src/live/LiveModel.cpp
  src/live/LiveSnapshotViews.cpp
  src/network/NetworkModel.cpp
  src/network/PortolanReport.cpp
  src/preset/PresetModel.cpp
  src/reports/IntercomReportStyles.cpp
  src/reports/IntercomRolesReport.cpp
  src/reports/NetworkSection.cpp
  src/reports/PatchReportSections.cpp
  src/switches/EngageComparison.cpp
  src/switches/SwitchCsv.cpp
  src/switches/SwitchDiff.cpp
  src/switches/SwitchRigChecks.cpp
  src/util/FileRead.cpp
  src/util/FileWrite.cpp
  src/util/NaturalOrder.cpp
  src/windows/common/Panels.cpp
  src/windows/console/ConsoleLoadsTable.cpp
  src/windows/console/ConsoleTogglePage.cpp
  src/windows/console/model/ConsoleStripPagesModel.cpp
  src/windows/dante/AttentionList.cpp
  src/windows/dante/DanteExporter.cpp
  src/windows/dante/DanteWindow.cpp
  src/windows/dante/EventsPage.cpp
  src/windows/dante/EventsTable.cpp
  src/windows/dante/OverviewPage.cpp
  src/windows/dante/model/DanteSidebarModel.cpp
  src/windows/dante/model/EventsPageModel.cpp
  src/windows/dante/model/OverviewModel.cpp
  src/windows/feedback/FeedbackView.cpp
  src/windows/intercom/IntercomRolesCanvas.cpp
  src/windows/intercom/model/IntercomLogicPageModel.cpp
  src/windows/intercom/model/IntercomProgramsPageModel.cpp
  src/windows/intercom/model/IntercomRolesModel.cpp
  src/windows/switches/model/SwitchLinksModel.cpp
  src/windows/switches/model/SwitchOverviewModel.cpp
  src/windows/switches/model/SwitchPageModel.cpp
  tests/app/ConsoleCommandLineTest.cpp
  tests/app/HostileInputsTest.cpp
  tests/app/InputKindTest.cpp
  tests/app/IntercomPdfCommandsTest.cpp
  tests/app/RenderCommandsTest.cpp
  tests/app/RenderEnvironmentTest.cpp
  tests/app/RenderLocaleTest.cpp
  tests/app/SupportCommandLineTest.cpp
  tests/app/SwitchCommandLineTest.cpp
  tests/app/WindowPhotographerTest.cpp
  tests/console/ConsoleFileTest.cpp
  tests/console/SessionReaderTest.cpp
  tests/diagrams/NetMapLayoutTest.cpp
  tests/diagrams/NetMapSheetTest.cpp
  tests/diagrams/SheetCutsTest.cpp
  tests/diagrams/SheetTilingTest.cpp
  tests/drawing/TextEngineTest.cpp
  tests/feedback/FeedbackStoreTest.cpp
  tests/feedback/TestHttpsServer.cpp
  tests/intercom/IntercomCsvTest.cpp
  tests/intercom/IntercomDiffTest.cpp
  tests/live/DeviceListReaderTest.cpp
  tests/live/SupportArchiveReaderTest.cpp
  tests/preset/SameNamedComparisonTest.cpp
  tests/preset/SameNamedDevicesTest.cpp
  tests/reports/IntercomRolesReportTest.cpp
  tests/reports/PatchReportTest.cpp
  tests/reports/TwinTellLinesTest.cpp
  tests/switches/EngageExampleTest.cpp
  tests/switches/EngageReaderTest.cpp
  tests/switches/SwitchCommandLinesTest.cpp
  tests/switches/SwitchConfigParserTest.cpp
  tests/switches/SwitchDiffTest.cpp
  tests/switches/SwitchIntakeTest.cpp
  tests/switches/SwitchListsTest.cpp
  tests/switches/SwitchRigTest.cpp
  tests/switches/SwitchWordsTest.cpp
  tests/util/ZipReaderTest.cpp
  tests/windows/console/ConsoleWindowTest.cpp
  tests/windows/console/model/ConsoleMacrosModelTest.cpp
  tests/windows/console/model/ConsoleStripPagesModelTest.cpp
  tests/windows/dante/DanteWindowTest.cpp
  tests/windows/dante/DevicePageTest.cpp
  tests/windows/dante/EventsPageTest.cpp
  tests/windows/dante/OverviewPageTest.cpp
  tests/windows/dante/PDFOptionsAccessoryTest.cpp
  tests/windows/dante/PatchPageTest.cpp
  tests/windows/dante/model/SameNamedPagesTest.cpp
  tests/windows/dante/panes/DeviceFlowViewTest.cpp
  tests/windows/dante/panes/MapViewTest.cpp
  tests/windows/dante/panes/NetworkMapViewTest.cpp
  tests/windows/feedback/FeedbackViewTest.cpp
  tests/windows/intercom/IntercomLogPagesTest.cpp
  tests/windows/intercom/IntercomNotesPagesTest.cpp
  tests/windows/intercom/IntercomTwinRolesTest.cpp
  tests/windows/intercom/IntercomWindowTest.cpp
  tests/windows/intercom/model/IntercomExportModelTest.cpp
  tests/windows/intercom/model/IntercomHardwarePageModelTest.cpp
  tests/windows/intercom/model/IntercomLogModelTest.cpp
  tests/windows/intercom/model/IntercomLogicPageModelTest.cpp
  tests/windows/intercom/model/IntercomOverviewModelTest.cpp
  tests/windows/sheet/SheetViewTest.cpp
  tests/windows/sheet/model/SheetGeometryTest.cpp
  tests/windows/sheet/model/SheetHitTestTest.cpp
  tests/windows/shell/AppCommandsTest.cpp
  tests/windows/shell/DocumentControllerTest.cpp
  tests/windows/shell/DocumentTypeTest.cpp
  tests/windows/shell/QuitSignalsTest.cpp
  tests/windows/shell/WelcomeWindowTest.cpp
  tests/windows/shell/model/MenuCommandsTest.cpp
  tests/windows/shell/model/MenuMnemonicsTest.cpp
  tests/windows/shell/model/PathTextTest.cpp
  tests/windows/shell/model/ViewedDocumentTest.cpp
  tests/windows/shell/model/WelcomeModelTest.cpp
  tests/windows/sweep/NamesSweepTest.cpp
  tests/windows/sweep/PageWalk.cpp
  tests/windows/sweep/PageRoutes.cpp
  tests/windows/sweep/PageWalkTest.cpp
  tests/windows/sweep/ShownTexts.cpp
  tests/windows/sweep/TwinsSweepTest.cpp
  tests/windows/switches/SwitchRigPagesTest.cpp
  tests/windows/switches/SwitchSettingsPagesTest.cpp
  tests/windows/switches/SwitchWindowTest.cpp
  tests/windows/switches/model/SwitchRigPagesModelTest.cpp
  tests/windows/switches/model/SwitchSettingsPagesModelTest.cpp
)
function(rigmere_unity_build target)
  if(RIGMERE_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A source included into a batch counts as a header to GCC, which would
    # then warn of every type kept in an anonymous namespace.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    list(TRANSFORM RIGMERE_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE alone)
    set_source_files_properties(${alone} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
