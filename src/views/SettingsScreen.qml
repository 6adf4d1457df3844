import QtQuick
import Kindrel

// The display settings in one scrolling column; each change is saved at once.
ScreenPage {
    id: screen
    objectName: "SettingsView"
    title: qsTr("Settings")
    readonly property SettingsView view: loadedContent ? loadedContent.view : null

    navigationItems: [
        ActionBarButton {
            objectName: "backButton"
            iconName: "back"
            onClicked: App.popScreen()
        }
    ]

    content: Component {
        Flickable {
            id: settingsScroller
            objectName: "settingsScroller"
            property alias view: view
            property alias listening: listening
            readonly property real margin: Units.px(24)
            readonly property real rowHeight: Units.px(Math.max(65, Theme.buttonHeight))
            readonly property int captionSize: Units.fontPx(Theme.buttonHeight > 65 ? 30 : 26)
            flickableDirection: Flickable.VerticalFlick
            contentWidth: width
            contentHeight: settingsVGroup.height + 2 * margin
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            SettingsView { id: view }
            ListeningSettings { id: listening }
            AudioFolderChoice { id: audioFolder }
            CommentarySettings { id: commentaries }
            StudySettings { id: study }

            // An on/off setting: its caption on the left, the switch on the right.
            component SettingSwitch: Item {
                id: row
                property alias caption: caption.text
                property alias captionName: caption.objectName
                property alias switchName: toggle.objectName
                property alias checked: toggle.checked
                signal toggledTo(bool on)
                width: settingsVGroup.width
                // Taller where a larger text takes its caption onto more lines.
                height: Math.max(settingsScroller.rowHeight, caption.implicitHeight + Units.px(8))
                Text {
                    id: caption
                    anchors { left: parent.left; right: toggle.left; verticalCenter: parent.verticalCenter; rightMargin: Units.px(12) }
                    wrapMode: Text.Wrap
                    color: Theme.textColor
                    font.pixelSize: settingsScroller.captionSize
                }
                // Larger with large buttons: drawn at its size, not scaled, so its round thumb
                // stays whole in every renderer.
                OnOffSwitch {
                    id: toggle
                    readonly property real grown: Math.min(1.6, Math.max(1, settingsScroller.rowHeight / Units.px(65)))
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    width: implicitWidth * grown
                    height: implicitHeight * grown
                    Accessible.name: caption.text
                    onToggled: row.toggledTo(checked)
                }
            }

            // A size setting: its label above, the slider below; only a release counts.
            component SettingSlider: Column {
                id: sliderRow
                property alias label: label.text
                property alias labelName: label.objectName
                property alias sliderName: slider.objectName
                property alias from: slider.from
                property alias to: slider.to
                property alias value: slider.value
                signal released(real value)
                width: settingsVGroup.width
                Text {
                    id: label
                    width: parent.width
                    wrapMode: Text.Wrap
                    color: Theme.textColor
                    font.pixelSize: settingsScroller.captionSize
                }
                ValueSlider {
                    id: slider
                    width: parent.width
                    height: settingsScroller.rowHeight
                    stepSize: 1
                    Accessible.name: label.text
                    onLetGo: value => sliderRow.released(value)
                }
            }

            Column {
                id: settingsVGroup
                objectName: "settingsVGroup"
                x: (settingsScroller.width - width) / 2
                y: settingsScroller.margin
                width: Math.min(settingsScroller.width - 2 * settingsScroller.margin, Units.px(900))
                spacing: Units.px(14)

                CustomButton {
                    objectName: "manageBiblesButton"
                    width: parent.width
                    height: settingsScroller.rowHeight
                    iconName: "bible"
                    text: qsTr("Manage Bibles")
                    onClicked: view.manageBiblesButton_click()
                }
                Item { objectName: "spacerLabel"; width: 1; height: Units.px(4) }
                Column {
                    id: themesGroup
                    objectName: "themesGroup"
                    width: parent.width
                    spacing: Units.px(6)
                    z: 10
                    Text {
                        objectName: "themeLabel"
                        text: qsTr("Theme")
                        color: Theme.textColor
                        font.pixelSize: settingsScroller.captionSize
                    }
                    DropDownList {
                        objectName: "themesDD"
                        accessibleName: qsTr("Theme")
                        width: parent.width
                        height: settingsScroller.rowHeight
                        rowHeight: settingsScroller.rowHeight
                        items: Theme.names
                        selectedIndex: view.theme
                        onChange: index => view.updateTheme(index)
                    }
                }
                SettingSwitch {
                    switchName: "parallelSwitch"
                    captionName: "parallelSwitchLabel"
                    caption: qsTr("Show two translations")
                    checked: view.parallelMode
                    onToggledTo: on => view.updateParallel(on)
                }
                SettingSwitch {
                    switchName: "sidebysideSwitch"
                    captionName: "sidebysideLabel"
                    caption: qsTr("Two translations side by side")
                    checked: view.sidebysideMode
                    onToggledTo: on => view.updateSidebyside(on)
                }
                SettingSwitch {
                    switchName: "notesSwitch"
                    captionName: "notesLabel"
                    caption: qsTr("Show the notes panel")
                    checked: view.notesToggle
                    onToggledTo: on => view.updateNotes(on)
                }
                SettingSwitch {
                    switchName: "superSizeSwitch"
                    captionName: "superSizeSwitchLabel"
                    caption: qsTr("Large buttons and text")
                    checked: view.superSized
                    onToggledTo: on => view.updateSuperSize(on)
                }
                Item { objectName: "spacerLabel2"; width: 1; height: Units.px(4) }
                SettingSlider {
                    sliderName: "fontSizeSlider"
                    labelName: "fontSizeLabel"
                    label: view.fontSizeLabel
                    from: view.fontSizeMin
                    to: view.fontSizeMax
                    value: view.fontSize
                    onReleased: value => view.changeFontSize(value)
                }
                SettingSlider {
                    sliderName: "noteFontSizeSlider"
                    labelName: "noteFontSizeLabel"
                    label: view.noteFontSizeLabel
                    from: view.fontSizeMin
                    to: view.noteFontSizeMax
                    value: view.noteFontSize
                    onReleased: value => view.changeNoteFontSize(value)
                }
                SettingSlider {
                    sliderName: "noteBoxSizeSlider"
                    labelName: "noteBoxSizeLabel"
                    label: view.noteBoxSizeLabel
                    from: view.noteBoxSizeMin
                    to: view.noteBoxSizeMax
                    value: view.noteBoxSize
                    onReleased: value => view.changeNoteBoxSize(value)
                }
                // The notes panel's commentary, among those on the device.
                Column {
                    objectName: "commentaryGroup"
                    width: parent.width
                    spacing: Units.px(6)
                    z: 9.5
                    Text {
                        objectName: "commentaryLabel"
                        text: qsTr("Commentary")
                        color: Theme.textColor
                        font.pixelSize: settingsScroller.captionSize
                    }
                    DropDownList {
                        objectName: "commentaryDD"
                        accessibleName: qsTr("Commentary")
                        width: parent.width
                        height: settingsScroller.rowHeight
                        rowHeight: settingsScroller.rowHeight
                        items: commentaries.names
                        selectedIndex: commentaries.selectedIndex
                        onChange: index => commentaries.choose(index)
                    }
                }
                SettingSwitch {
                    switchName: "sectionHeadingsSwitch"
                    captionName: "sectionHeadingsLabel"
                    caption: qsTr("Section headings")
                    checked: study.sectionHeadings
                    onToggledTo: on => study.setSectionHeadings(on)
                }
                SettingSwitch {
                    switchName: "redLettersSwitch"
                    captionName: "redLettersLabel"
                    caption: qsTr("Words of Christ in red")
                    checked: study.redLetters
                    onToggledTo: on => study.setRedLetters(on)
                }
                Item { objectName: "spacerLabel3"; width: 1; height: Units.px(4) }

                // Listening: reading aloud and what it does at a chapter's end.
                Text {
                    objectName: "listeningLabel"
                    width: parent.width
                    text: qsTr("Listening")
                    color: Theme.textColor
                    font.pixelSize: settingsScroller.captionSize
                    font.bold: true
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                SettingSlider {
                    sliderName: "audioRateSlider"
                    labelName: "audioRateLabel"
                    label: listening.rateLabel
                    from: -listening.rateSteps
                    to: listening.rateSteps
                    value: listening.rateStep
                    onReleased: value => listening.setRateStep(Math.round(value))
                }
                Column {
                    objectName: "voiceGroup"
                    width: parent.width
                    spacing: Units.px(6)
                    z: 9
                    Text {
                        objectName: "voiceLabel"
                        text: qsTr("Voice")
                        color: Theme.textColor
                        font.pixelSize: settingsScroller.captionSize
                    }
                    DropDownList {
                        objectName: "voiceDD"
                        width: parent.width
                        height: settingsScroller.rowHeight
                        rowHeight: settingsScroller.rowHeight
                        accessibleName: qsTr("Voice")
                        items: listening.voiceItems
                        selectedIndex: listening.voiceIndex
                        onTap: listening.loadVoices()
                        onChange: index => listening.setVoiceIndex(index)
                    }
                    Text {
                        objectName: "voiceNote"
                        width: parent.width
                        visible: text !== ""
                        text: listening.voiceNote
                        wrapMode: Text.Wrap
                        color: Theme.textColor
                        font.pixelSize: Units.fontPx(22)
                    }
                }
                Column {
                    objectName: "audioNextModeGroup"
                    width: parent.width
                    spacing: Units.px(6)
                    z: 8
                    Text {
                        objectName: "audioNextModeLabel"
                        text: qsTr("At the chapter's end")
                        color: Theme.textColor
                        font.pixelSize: settingsScroller.captionSize
                    }
                    DropDownList {
                        objectName: "audioNextModeDD"
                        width: parent.width
                        height: settingsScroller.rowHeight
                        rowHeight: settingsScroller.rowHeight
                        accessibleName: qsTr("At the chapter's end")
                        items: listening.nextModeItems
                        selectedIndex: listening.nextMode
                        onChange: index => listening.setNextMode(index)
                    }
                }
                SettingSwitch {
                    switchName: "audioRepeatSwitch"
                    captionName: "audioRepeatLabel"
                    caption: qsTr("Repeat the chapter")
                    checked: listening.repeat
                    onToggledTo: on => listening.setRepeat(on)
                }
                SettingSwitch {
                    switchName: "audioAutoScrollSwitch"
                    captionName: "audioAutoScrollLabel"
                    caption: qsTr("Follow the verse being read")
                    checked: listening.autoScroll
                    onToggledTo: on => listening.setAutoScroll(on)
                }
                SettingSwitch {
                    switchName: "audioBothSwitch"
                    captionName: "audioBothLabel"
                    caption: qsTr("Read both translations, verse by verse")
                    checked: listening.bothTranslations
                    onToggledTo: on => listening.setBothTranslations(on)
                }
                SettingSwitch {
                    switchName: "keepAwakeSwitch"
                    captionName: "keepAwakeLabel"
                    caption: qsTr("Keep the screen on in the reader")
                    checked: listening.keepAwake
                    onToggledTo: on => listening.setKeepAwake(on)
                }
                // Recorded chapters: the folder they are in, chosen in a panel of folders.
                Column {
                    objectName: "audioFolderGroup"
                    width: parent.width
                    spacing: Units.px(6)
                    Text {
                        objectName: "audioFolderLabel"
                        text: qsTr("Recorded Bible")
                        color: Theme.textColor
                        font.pixelSize: settingsScroller.captionSize
                    }
                    Text {
                        objectName: "audioFolderPath"
                        width: parent.width
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: audioFolder.chosenLabel
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        color: Theme.textColor
                        font.pixelSize: Units.fontPx(22)
                    }
                    Row {
                        spacing: Units.px(12)
                        CustomButton {
                            objectName: "audioFolderButton"
                            iconName: "folder"
                            text: qsTr("Choose folder")
                            width: Math.min(Units.px(320), settingsVGroup.width / 2 - Units.px(6))
                            height: settingsScroller.rowHeight
                            onClicked: {
                                audioFolder.browse()
                                folderPicker.open()
                            }
                        }
                        CustomButton {
                            objectName: "audioFolderClearButton"
                            visible: audioFolder.hasChoice
                            text: qsTr("None")
                            Accessible.name: qsTr("No recorded Bible")
                            width: Math.min(Units.px(200), settingsVGroup.width / 2 - Units.px(6))
                            height: settingsScroller.rowHeight
                            onClicked: audioFolder.clear()
                        }
                    }
                }
                Item { objectName: "spacerLabel4"; width: 1; height: Units.px(4) }
            }

            FolderPickerPanel {
                id: folderPicker
                title: qsTr("The folder of recorded chapters")
                browser: audioFolder.folders
                note: audioFolder.shownLabel
                onEntered: row => audioFolder.enter(row)
                onAccepted: audioFolder.chooseShown()
            }

            Component.onCompleted: view.init()
            ScrollMark {}
        }
    }
}
