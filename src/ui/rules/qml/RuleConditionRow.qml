pragma ComponentBehavior: Bound

import QtQml
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Rules

// One condition: field menu, operator menu, the value editor its field
// takes, and the remove button; a rule above every row but the first.
Item {
    id: row

    required property RuleEditorViewModel editor
    required property int index
    required property string conditionId
    required property string fieldTitle
    required property string operatorTitle
    required property list<string> operatorTitles
    required property int valueEditor
    required property string detectorTitle
    required property string detectorMenuTitle
    required property string detectorGlyph
    required property int detectorTint
    required property string text
    required property string placeholder
    required property bool mono
    required property bool invalid
    required property double minimum
    required property double maximum
    required property string unit
    required property double lowest
    required property double highest
    required property string appsTitle
    required property string firstApp
    required property string contentTypeTitle
    // "Choose app…": an installed application for this row.
    signal chooseApplication(int row)

    readonly property RuleConditionListModel conditions: editor.conditions

    objectName: "condition" + index
    implicitHeight: 44 + (index > 0 ? 1 : 0)
    height: implicitHeight

    Rectangle {
        visible: row.index > 0
        width: row.width
        height: 1
        color: QB.line
    }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: (row.index > 0 ? 1 : 0) + 8
        anchors.leftMargin: 10
        anchors.bottomMargin: 8
        anchors.rightMargin: 8
        spacing: 8

        RuleSelect {
            objectName: "field"
            label: "Condition " + (row.index + 1)
            fixedWidth: 116
            title: row.fieldTitle
            menu: RuleChoiceMenu {
                choices: row.editor.fieldTitles
                checkedTitle: row.fieldTitle
                onChosen: i => row.conditions.setField(row.index, i)
            }
        }
        RuleSelect {
            objectName: "operator"
            label: "Comparison"
            fixedWidth: 116
            title: row.operatorTitle
            menu: RuleChoiceMenu {
                choices: row.operatorTitles
                checkedTitle: row.operatorTitle
                onChosen: i => row.conditions.setOperator(row.index, i)
            }
        }

        // The value editor of the field.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            RuleSelect {
                objectName: "detector"
                label: row.fieldTitle
                visible: row.valueEditor === RuleConditionListModel.Detector
                anchors.fill: parent
                title: row.detectorTitle
                menu: RuleChoiceMenu {
                    choices: row.editor.detectorTitles
                    checkedTitle: row.detectorMenuTitle
                    onChosen: i => row.conditions.setDetector(row.index, i)
                }
                QBTintColors {
                    id: detectorColors
                    tint: row.detectorTint
                }
                RuleGlyphView {
                    visible: row.detectorGlyph !== ""
                    glyph: row.detectorGlyph
                    size: 14
                    color: detectorColors.fg
                }
            }

            RuleField {
                objectName: "textValue"
                label: row.fieldTitle
                visible: row.valueEditor === RuleConditionListModel.Text || row.valueEditor === RuleConditionListModel.Website
                anchors.fill: parent
                text: row.text
                placeholderText: row.placeholder
                mono: row.mono
                invalid: row.invalid
                onTextEdited: row.conditions.setText(row.index, text)
            }

            RowLayout {
                visible: row.valueEditor === RuleConditionListModel.Range
                anchors.fill: parent
                spacing: 4
                RuleNumberField {
                    objectName: "lower"
                    label: "From"
                    Accessible.description: row.unit
                    value: row.minimum
                    from: row.lowest
                    to: row.highest
                    onEdited: value => row.conditions.setMinimum(row.index, value)
                }
                Text {
                    text: "and"
                    textFormat: Text.PlainText
                    font: QB.systemFont(12)
                    color: QB.text2
                }
                RuleNumberField {
                    objectName: "upper"
                    label: "To"
                    Accessible.description: row.unit
                    value: row.maximum
                    from: row.lowest
                    to: row.highest
                    onEdited: value => row.conditions.setMaximum(row.index, value)
                }
                Text {
                    Layout.fillWidth: true
                    text: row.unit
                    textFormat: Text.PlainText
                    font: QB.systemFont(12)
                    color: QB.text3
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }

            RuleSelect {
                objectName: "apps"
                label: row.fieldTitle
                visible: row.valueEditor === RuleConditionListModel.App
                anchors.fill: parent
                title: row.appsTitle
                onOpening: row.editor.prepareAppMenu(row.index)
                menu: QBMenu {
                    id: appMenu
                    Instantiator {
                        model: row.editor.appChoices
                        delegate: QBMenuItem {
                            required property string bundleID
                            required property string name
                            required property bool selected
                            text: name
                            marked: selected
                            onTriggered: row.conditions.toggleApp(row.index, bundleID, name)
                        }
                        onObjectAdded: (index, object) => appMenu.insertItem(index, object as MenuItem)
                        onObjectRemoved: (index, object) => appMenu.removeItem(object as MenuItem)
                    }
                    QBMenuSeparator {
                        shown: row.editor.appChoices.count > 0
                    }
                    QBMenuItem {
                        text: "Choose app…"
                        onTriggered: row.chooseApplication(row.index)
                    }
                }
                QBAppIcon {
                    bundleID: row.firstApp
                    size: 14
                }
            }

            RuleSelect {
                objectName: "contentType"
                label: row.fieldTitle
                visible: row.valueEditor === RuleConditionListModel.ContentType
                anchors.fill: parent
                title: row.contentTypeTitle
                menu: RuleChoiceMenu {
                    choices: row.editor.contentTypeTitles
                    checkedTitle: row.contentTypeTitle
                    onChosen: i => row.conditions.setContentType(row.index, i)
                }
            }
        }

        RuleRemoveButton {
            objectName: "remove"
            help: "Remove condition"
            onClicked: row.conditions.remove(row.index)
        }
    }
}
