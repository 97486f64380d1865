# What each long test takes, in seconds (a whole class: the entries it is
# split into share it), as measured with ctest -j2 on two cores; GIMP's test
# where GIMP is installed. ctest starts the tests in descending cost, so that
# the longest do not start last and hold the whole run up; a test not listed
# costs 5 when it is a desktop test, 1 otherwise. After a run ctest keeps its
# own measurements (Testing/Temporary/CTestCostData.txt) and goes by those.
set(qb_test_costs
  app.TestGimpDesktop 82
  ui.history.TestWindowsAccessibilityDesktop 86
  ui.history.TestHistoryKeyboardDesktop 75
  ui.history.TestDetailRulesDesktop 64
  app.TestSecondLaunch 59
  capture.TestCaptureDesktop 42
  ui.history.TestHistoryTabWalkDesktop 31
  app.TestLaunchWithAFaultyStore 27
  platform.TestSelectionRequestor 27
  platform.TestX11Layers 27
  ui.history.TestHistoryAccessibilityDesktop 27
  ui.settings.TestSettingsKeysDesktop 27
  ui.history.TestPasteTargetsDesktop 25
  ui.themes.TestThemeKeysDesktop 22
  ui.history.TestHistoryWindowDesktop 18
  ui.settings.TestSettingsTabWalkDesktop 18
  app.TestFirstKeyDesktop 17
  capture.TestAppFormatsDesktop 17
  install.debian-package 17
  ui.rules.TestRuleEditorKeys 17
  views.runner.classic-light 17
  views.runner.playful-dark 17
  ui.history.TestReduceMotionDesktop 16
  ui.history.qml 16
  views.runner.playful-light 15
  app.TestSequentialPasteManager 14
  views.runner.classic-dark 14
  analysis.TestOCRService 13
  capture.TestLanguageGuesser 13
  ui.history.TestCollectionEditorKeys 13
  ui.history.TestHistoryKeysDesktop 13
  app.TestTrayMenu 12
  ui.history.TestImageTextDesktop 12
  app.TestOnboardingLaunch 11
  ui.history.TestThemeDesktop 11
  ui.history.TestThemeLiveDesktop 11
  ui.onboarding.TestOnboardingDesktop 11
  ui.pickers.TestPopoverSearchDesktop 11
  app.TestHistoryBesideSettings 10
  app.TestLaunchCopiesDesktop 10
  ui.transforms.TestTransformDesktop 10
  app.TestAppDelegate 9
  app.TestPasteOutput 9
  app.TestEndToEnd 8
  app.TestQuit 8
  app.TestShellDesktop 8
  platform.TestBrowserAddressReaderBackend 8
  ui.history.TestLiveTextDesktop 8
  ui.history.TestSnippetEditorKeys 8
  ui.pickers.TestPickersDesktop 8
  ui.settings.TestSettingsAtspiDesktop 8
  ui.settings.TestSettingsHabitsDesktop 8
  ui.settings.TestStorageDesktop 8
  analysis.TestSearchCorpus 7
  capture.TestCopyToClipboard 7
  capture.TestFinishCapture 7
  platform.TestPasteboardBackend 7
  ui.history.TestDetailPaneDesktop 7
  ui.history.TestMergeDesktop 7
  ui.history.TestSnippetsDesktop 7
  ui.onboarding.TestWelcomeViewModel 7
  ui.pickers.TestSettingsKeyDesktop 7
  analysis.TestSecretDetectors 6
  app.TestRecognitionCutByQuit 6
  capture.TestClipboardExtraction 6
  capture.TestPromptCapture 6
  ui.detail.qml 6
  ui.pickers.TestQuickPasteKeysDesktop 6
  ui.rules.TestRulesKeysDesktop 6
  ui.settings.TestSettingsDesktop 6
  app.TestStartedAtLogin 5
  capture.TestCaptureMonitor 5
  design.symbols.unknownNameInCodeStopsTheBuild 5
  rules.TestRuleEffects 5
  ui.history.CodeSelectionDesktopTest 5
  ui.history.TestModalWindowViewModel 5
  ui.onboarding.TestOnboardingKeysDesktop 5
  ui.settings.TestSettingsPagesDesktop 5
  ui.settings.TestSettingsWindowsDesktop 5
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
