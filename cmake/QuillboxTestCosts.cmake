# What each long test takes, in seconds (the median of runs on a shared
# 8-core machine). ctest starts the tests in descending cost, so that the
# longest do not start last and hold the whole run up; a test not listed
# costs 5 when it is a desktop test, 1 otherwise. After a run ctest keeps its
# own measurements (Testing/Temporary/CTestCostData.txt) and goes by those.
set(qb_test_costs
  ui.history.TestWindowsAccessibilityDesktop 381
  app.TestSecondLaunch 112
  install.debian-package 70
  ui.history.TestHistoryKeyboardDesktop 104
  ui.history.TestHistoryAccessibilityDesktop 92
  app.TestGimpDesktop 82
  capture.TestCaptureDesktop 71
  ui.history.TestDetailRulesDesktop 70
  ui.settings.TestSettingsKeysDesktop 61
  ui.history.qml 59
  views.runner.playful-dark 57
  app.TestLaunchWithAFaultyStore 57
  views.runner.classic-light 54
  views.runner.classic-dark 52
  views.runner.playful-light 50
  app.TestOnboardingLaunch 42
  ui.rules.TestRuleEditorKeys 40
  ui.themes.TestThemeLiveDesktop 38
  app.TestQuit 37
  ui.history.TestPasteTargetsDesktop 36
  platform.TestX11Layers 36
  ui.pickers.TestPopoverSearchDesktop 31
  ui.history.TestReduceMotionDesktop 31
  platform.TestSelectionRequestor 30
  app.TestRecognitionCutByQuit 26
  capture.TestAppFormatsDesktop 25
  ui.themes.TestThemeDesktop 25
  ui.pickers.TestSettingsKeyDesktop 25
  ui.sheets.TestCollectionEditorKeys 24
  ui.history.TestHistoryWindowDesktop 23
  ui.snippets.TestSnippetsDesktop 22
  app.TestHistoryBesideSettings 22
  ui.transforms.TestTransformDesktop 20
  ui.snippets.TestSnippetEditorKeys 19
  ui.pickers.TestQuickPasteKeysDesktop 19
  ui.onboarding.TestOnboardingDesktop 18
  platform.TestPasteboardBackend 18
  platform.TestBrowserAddressReaderBackend 18
  app.TestSequentialPasteManager 17
  app.TestEndToEnd 17
  ui.pickers.TestPickersDesktop 17
  ui.settings.TestSettingsDesktop 17
  app.TestPasteOutput 15
  ui.settings.TestStorageDesktop 15
  ui.sheets.ImageTextDesktopTest 14
  capture.TestLanguageGuesser 14
  ui.settings.TestPrivacyDesktop 11
  app.TestShellDesktop 11
  ui.settings.TestEmptyStateDesktop 11
  ui.settings.TestSettingsWindowsDesktop 11
  app.TestAppDelegate 11
  ui.history.CodeSelectionDesktopTest 10
  ui.detail.qml 10
  ui.history.TestMergeDesktop 10
  ui.history.TestModalWindowViewModel 10
  analysis.TestOCRService 9
  capture.TestClipboardExtraction 9
  platform.TestDesktopHarness 9
  design.symbols.unknownNameInCodeStopsTheBuild 9
  ui.settings.TestSettingsPagesDesktop 9
  capture.TestPromptCapture 9
  analysis.TestSecretDetectors 8
  platform.TestWorkspaceBackend 8
  ui.rules.TestRulesDesktop 8
  capture.TestCopyToClipboard 8
  ui.onboarding.TestWelcomeViewModel 8
  store.TestPersistenceService 8
  capture.TestFinishCapture 8
  ui.history.TestQuickLookDesktop 8
  analysis.TestSearchCorpus 8
  ui.history.TestClipReadoutsDesktop 7
  ui.history.TestImageTextDesktop 7
  ui.onboarding.qml 7
  rules.TestRuleEffects 7
  platform.TestAppearanceBackend 7
  capture.TestCaptureMonitor 7
  ui.history.TestHistoryViewModel 7
  design.controls 7
  ui.detail.TestDetailViewModel 7
  ui.snippets.TestSnippetsPane 6
  ui.detail.CodeViewDesktopTest 6
  store.TestModelStore 6
  capture.TestTargetAppTrackerDesktop 6
  ui.rules.TestRuleEditorModel 6
  ui.pickers.TestMenuBarPopover 5
  platform.TestNotifierBackend 5
  platform.TestFileManagerBackend 5
)
while(qb_test_costs)
  list(POP_FRONT qb_test_costs qb_cost_test qb_cost_seconds)
  set_property(GLOBAL PROPERTY QB_TEST_COST_${qb_cost_test} ${qb_cost_seconds})
endwhile()

# qb_test_cost(<test> <default>): gives the test its cost from the list above,
# else <default>.
function(qb_test_cost test default)
  get_property(cost GLOBAL PROPERTY QB_TEST_COST_${test})
  if(NOT cost)
    set(cost ${default})
  endif()
  set_tests_properties(${test} PROPERTIES COST ${cost})
endfunction()
