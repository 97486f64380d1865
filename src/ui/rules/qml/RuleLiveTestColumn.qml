pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Rules

// The test column of the rule editor: a sample and the application it
// pretends to come from, which conditions match it, what the actions would
// do, and at the foot how the draft fares on the newest clips.
Rectangle {
    id: column

    required property RuleEditorViewModel editor
    readonly property RuleLiveTestModel test: editor.liveTest
    readonly property RuleHistoryCheck check: editor.historyCheck
    readonly property real boxRadius: QB.playful ? 14 : 8
    readonly property bool matched: test.resultState === RuleLiveTestModel.Matched
    // "Choose app…" asks the sheet for its application chooser.
    signal chooseApplication()

    objectName: "liveTest"
    color: QB.content

    QBHairline {
        vertical: true
        anchors.left: parent.left
        height: parent.height
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.leftMargin: 16
        anchors.bottomMargin: 18
        anchors.rightMargin: 16
        spacing: 12

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: content
                width: scroller.width
                spacing: 12

                ColumnLayout {
                    spacing: 2
                    Text {
                        text: "Test"
                        textFormat: Text.PlainText
                        font: QB.look.uiFont(13, Font.Bold)
                        color: QB.text
                    }
                    Text {
                        text: "Paste a sample. Nothing is saved."
                        textFormat: Text.PlainText
                        font: QB.systemFont(11)
                        color: QB.text3
                    }
                }

                // The sample, and where it pretends to come from.
                Rectangle {
                    objectName: "sampleBox"
                    Layout.fillWidth: true
                    implicitHeight: sampleColumn.implicitHeight + 20
                    radius: column.boxRadius
                    color: QB.raised
                    border.color: sample.activeFocus ? QB.accent : QB.line2
                    border.width: sample.activeFocus ? 2 : 1

                    ColumnLayout {
                        id: sampleColumn
                        x: 10
                        y: 10
                        width: parent.width - 20
                        spacing: 8

                        ScrollView {
                            id: sampleScroll
                            Layout.fillWidth: true
                            Layout.preferredHeight: Math.min(sample.implicitHeight, sampleMetrics.lineSpacing * 5)
                            contentWidth: availableWidth
                            // The lines wrap; a horizontal bar would only lie over the
                            // first line and take its clicks.
                            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                            TextArea {
                                id: sample
                                objectName: "sample"
                                Accessible.name: "Sample"
                                padding: 0
                                text: column.test.sample
                                placeholderText: "Paste a sample…"
                                placeholderTextColor: QB.text3
                                font: QB.monoFont(13)
                                color: QB.text
                                selectByMouse: true
                                wrapMode: TextEdit.WrapAnywhere
                                background: null
                                onTextChanged: {
                                    if (text !== column.test.sample)
                                        column.test.sample = text
                                }
                                Keys.onPressed: event => sampleKeys.handle(event)
                                QBTabLeaves {
                                    id: sampleKeys
                                    field: sample
                                }
                            }
                        }
                        FontMetrics {
                            id: sampleMetrics
                            font: QB.monoFont(13)
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            Text {
                                text: "from"
                                textFormat: Text.PlainText
                                font: QB.systemFont(11)
                                color: QB.text3
                            }
                            AbstractButton {
                                id: appButton
                                objectName: "sampleApp"
                                Accessible.name: "From " + column.test.sampleAppName
                                Accessible.onPressAction: if (appButton.enabled) appButton.clicked()
                                Layout.maximumWidth: sampleColumn.width - 120
                                implicitHeight: 20
                                implicitWidth: implicitContentWidth
                                onClicked: appMenu.popup(appButton, 0, appButton.height)
                                background: Rectangle {
                                    radius: 5
                                    color: QB.field
                                }
                                QBFocusRing {
                                    shown: appButton.activeFocus
                                    cornerRadius: 5
                                }
                                contentItem: RowLayout {
                                    spacing: 4
                                    QBAppIcon {
                                        Layout.leftMargin: 6
                                        bundleID: column.test.sampleAppId
                                        size: 12
                                    }
                                    Text {
                                        Layout.maximumWidth: 120
                                        text: column.test.sampleAppName
                                        textFormat: Text.PlainText
                                        font: QB.systemFont(11, Font.Medium)
                                        color: QB.text2
                                        maximumLineCount: 1
                                        elide: Text.ElideRight
                                    }
                                    QBSymbol {
                                        Layout.rightMargin: 6
                                        symbol: "chevron.down"
                                        size: 7
                                        color: QB.text3
                                    }
                                }
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                            Text {
                                objectName: "characterCount"
                                text: column.test.characterCountText
                                textFormat: Text.PlainText
                                font: QB.systemFont(11)
                                color: QB.text3
                            }
                        }
                    }

                    QBFocusReturn {
                        popup: appMenu
                    }
                    QBMenu {
                        id: appMenu
                        QBMenuItem {
                            text: "Any app"
                            marked: column.test.sampleAppId === ""
                            onTriggered: column.test.clearSampleApp()
                        }
                        QBMenuSeparator {
                            shown: column.editor.knownApps.count > 0
                        }
                        Instantiator {
                            model: column.editor.knownApps
                            delegate: QBMenuItem {
                                required property string bundleID
                                required property string name
                                text: name
                                marked: bundleID === column.test.sampleAppId
                                onTriggered: column.test.chooseSampleApp(bundleID, name)
                            }
                            onObjectAdded: (index, object) => appMenu.insertItem(index + 2, object as MenuItem)
                            onObjectRemoved: (index, object) => appMenu.removeItem(object as MenuItem)
                        }
                        QBMenuSeparator {}
                        QBMenuItem {
                            text: "Choose app…"
                            onTriggered: column.chooseApplication()
                        }
                    }
                }

                // Which conditions the sample meets.
                Rectangle {
                    objectName: "resultBox"
                    Layout.fillWidth: true
                    implicitHeight: (column.test.resultState === RuleLiveTestModel.Empty ? hint.implicitHeight : results.implicitHeight) + 20
                    radius: column.boxRadius
                    color: column.test.resultState === RuleLiveTestModel.Matched ? QB.greenSoft : QB.graySoft

                    Text {
                        id: hint
                        objectName: "resultHint"
                        visible: column.test.resultState === RuleLiveTestModel.Empty
                        x: 10
                        y: 10
                        width: parent.width - 20
                        text: "Paste a sample to see which conditions match."
                        textFormat: Text.PlainText
                        font: QB.systemFont(12)
                        color: QB.text2
                        wrapMode: Text.Wrap
                    }

                    ColumnLayout {
                        id: results
                        visible: column.test.resultState !== RuleLiveTestModel.Empty
                        x: 10
                        y: 10
                        width: parent.width - 20
                        spacing: 6

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            QBSymbol {
                                symbol: column.matched ? "checkmark.circle.fill" : "xmark.circle.fill"
                                size: 14
                                color: column.test.resultState === RuleLiveTestModel.Matched ? QB.green : QB.text2
                            }
                            Text {
                                objectName: "summary"
                                Layout.fillWidth: true
                                text: column.test.summary
                                textFormat: Text.PlainText
                                font: QB.systemFont(12, Font.DemiBold)
                                color: column.test.resultState === RuleLiveTestModel.Matched ? QB.green : QB.text
                                maximumLineCount: 1
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 10
                                elide: Text.ElideRight
                            }
                        }
                        Repeater {
                            model: column.test.conditionResults
                            delegate: RowLayout {
                                id: resultRow
                                required property bool matched
                                required property string description
                                Layout.fillWidth: true
                                spacing: 6
                                QBSymbol {
                                    Layout.preferredWidth: 12
                                    Layout.alignment: Qt.AlignTop
                                    Layout.topMargin: 3
                                    symbol: resultRow.matched ? "checkmark" : "minus"
                                    size: 9
                                    color: resultRow.matched ? QB.green : QB.text3
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: resultRow.description
                                    textFormat: Text.PlainText
                                    font: QB.systemFont(12)
                                    color: resultRow.matched ? QB.text2 : QB.text3
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }

                // What the actions would do.
                ColumnLayout {
                    objectName: "whatHappens"
                    Layout.fillWidth: true
                    spacing: 8

                    Text {
                        text: "What will happen"
                        textFormat: Text.PlainText
                        font: QB.look.uiFont(12, Font.DemiBold)
                        color: QB.text2
                    }
                    RuleEffectLine {
                        visible: column.test.outcome === RuleLiveTestModel.NoMatch
                        Layout.fillWidth: true
                        symbol: "minus.circle"
                        text: "Nothing. The sample doesn't match."
                        muted: true
                    }
                    RuleEffectLine {
                        visible: column.test.outcome === RuleLiveTestModel.NoActions
                        Layout.fillWidth: true
                        symbol: "plus.circle"
                        text: "Nothing yet. Add an action."
                        muted: true
                    }
                    // The lines change with the sample: they sit in a Column,
                    // which lets go of a removed line at once (this nested
                    // layout would read it until its next polish, also after
                    // its deletion).
                    Column {
                        id: effectLines
                        visible: effects.count > 0
                        Layout.fillWidth: true
                        spacing: 8

                        Repeater {
                            id: effects
                            model: column.test.outcome === RuleLiveTestModel.Effects ? column.test.effects : null
                            delegate: RuleEffectLine {
                                required symbol
                                required text
                                required muted
                                required tint
                                required tags
                                width: effectLines.width
                            }
                        }
                    }
                }
            }
        }

        // How the draft fares on the newest clips.
        ColumnLayout {
            objectName: "historyCheck"
            Layout.fillWidth: true
            Layout.topMargin: 10
            spacing: 4

            Text {
                text: "In your history"
                textFormat: Text.PlainText
                font: QB.look.uiFont(12, Font.DemiBold)
                color: QB.text2
            }
            Text {
                objectName: "countLine"
                Layout.fillWidth: true
                text: column.check.countLine
                textFormat: Text.PlainText
                font: QB.systemFont(12)
                color: QB.text2
                wrapMode: Text.Wrap
                opacity: column.check.busy ? 0.6 : 1
            }
            AbstractButton {
                id: showButton
                objectName: "showMatches"
                Accessible.name: "Show matches"
                Accessible.onPressAction: if (showButton.enabled) showButton.clicked()
                visible: column.check.matchCount > 0
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight + 4
                onClicked: column.check.showMatches = !column.check.showMatches
                QBFocusRing {
                    shown: showButton.activeFocus
                }
                contentItem: RowLayout {
                    spacing: 4
                    Text {
                        text: "Show matches"
                        textFormat: Text.PlainText
                        font: QB.look.uiFont(12, Font.Medium)
                        color: QB.accentText
                    }
                    QBSymbol {
                        symbol: "arrow.right"
                        size: 10
                        color: QB.accentText
                    }
                }

                RuleHistoryMatchesPopup {
                    id: matchesPopup
                    check: column.check
                    // Opens towards the editor column, its edge at the button's leading edge.
                    x: -width - 8
                    y: Math.round((showButton.height - height) / 2)
                }
                QBFocusReturn {
                    popup: matchesPopup
                }
            }
        }
    }
}
