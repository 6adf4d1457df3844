import QtQuick
import Kindrel

// The search screen: query, translation and scope on top, the verses found below, grouped
// by book with each book's count.
ScreenPage {
    id: screen
    objectName: "SearchView"
    title: qsTr("Search")
    readonly property SearchView view: loadedContent ? loadedContent.view : null
    onActivated: loadedContent.showOpenedRow()

    navigationItems: [
        ActionBarButton {
            objectName: "backButton"
            iconName: "back"
            onClicked: App.popScreen()
        }
    ]

    content: Component {
        Item {
            id: body
            property alias view: view
            readonly property real margin: Units.px(16)
            SearchView { id: view }
            Component.onCompleted: {
                view.initSearch()
                queryField.text = view.query
            }
            function showOpenedRow() { resultsList.showOpenedRow() }

            Row {
                id: queryRow
                x: body.margin
                y: body.margin
                spacing: body.margin
                TextBox {
                    id: queryField
                    objectName: "queryField"
                    width: body.width - 3 * body.margin - searchButton.width
                    // Taller with a larger text, so its hint keeps two lines.
                    height: Units.px(Theme.buttonHeight) * Math.max(1, Units.textScale)
                    font.pixelSize: Units.fontPx(28)
                    placeholderText: qsTr("Words or \"a phrase\"; bless* finds blessed")
                    Accessible.name: qsTr("Words to search for")
                    Accessible.description: placeholderText
                    inputMethodHints: Qt.ImhNoPredictiveText
                    onTextEdited: view.query = text
                    onAccepted: view.search(text)
                }
                CustomButton {
                    id: searchButton
                    objectName: "searchButton"
                    iconName: "search"
                    Accessible.name: qsTr("Search")
                    width: Units.px(Theme.buttonWidth)
                    height: Units.px(Theme.buttonHeight)
                    onClicked: view.search(queryField.text)
                }
            }
            Row {
                id: choices
                x: body.margin
                y: queryRow.y + queryRow.height + body.margin
                spacing: body.margin
                DropDownList {
                    objectName: "translationDD"
                    accessibleName: qsTr("Translation")
                    width: (body.width - 3 * body.margin) * 0.55
                    height: Units.px(65) * Math.max(1, Units.textScale)
                    items: view.translations
                    selectedIndex: view.translation
                    onChange: function(i) { view.translation = i }
                }
                DropDownList {
                    objectName: "scopeDD"
                    accessibleName: qsTr("Search in")
                    width: (body.width - 3 * body.margin) * 0.45
                    height: Units.px(65) * Math.max(1, Units.textScale)
                    items: view.scopes
                    selectedIndex: view.scope
                    onChange: function(i) { view.scope = i }
                }
            }
            Text {
                id: summary
                objectName: "summaryLabel"
                x: body.margin
                y: choices.y + choices.height + body.margin / 2
                width: body.width - 2 * body.margin
                text: view.summary
                font.pixelSize: Units.fontPx(24)
                font.bold: true
                color: Theme.textColor
            }
            KeyList {
                id: resultsList
                objectName: "resultsList"
                Accessible.name: qsTr("Results")
                y: summary.y + summary.height + body.margin / 2
                width: body.width
                height: body.height - y
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: view.results
                // Back from a verse it opened: that verse where it stood.
                function showOpenedRow() {
                    if (view.openedRow < 0 || view.openedRow >= count)
                        return
                    positionViewAtIndex(view.openedRow, ListView.Beginning)
                    const row = itemAtIndex(view.openedRow)
                    if (row)
                        placeOpenedRow(row)
                    returnToBounds()
                }
                // Past a section's header, which the positioning above leaves in view.
                function placeOpenedRow(row: Item) {
                    contentY = row.y - view.openedRowOffset
                }
                section.property: "bookHeader"
                section.delegate: Text {
                    objectName: "bookHeader"
                    required property string section
                    x: body.margin
                    width: resultsList.width - 2 * body.margin
                    topPadding: body.margin / 2
                    text: section
                    font.pixelSize: Units.fontPx(24)
                    font.bold: true
                    color: Theme.textColor
                }
                delegate: ListRow {
                    id: result
                    objectName: "resultRow"
                    required property int index
                    required property string reference
                    required property string verseText
                    width: resultsList.width
                    // The verse as it is read aloud: its reference, then its text without the
                    // marks that show the words found.
                    Accessible.name: reference + ". " + verseText.replace(/<[^>]*>/g, "")
                    contentItem: Column {
                        spacing: Units.px(4)
                        Text {
                            width: parent.width
                            text: result.reference
                            font.pixelSize: Units.fontPx(22)
                            color: Theme.textColor
                            opacity: 0.75
                        }
                        Text {
                            width: parent.width
                            text: result.verseText
                            textFormat: Text.StyledText
                            wrapMode: Text.Wrap
                            font.pixelSize: Units.fontPx(26)
                            font.family: view.fontFamily
                            color: Theme.textColor
                            horizontalAlignment: view.rightToLeft ? Text.AlignRight : Text.AlignLeft
                        }
                    }
                    onClicked: view.openResult(index, result.y - resultsList.contentY)
                }
                ScrollMark {}
            }
        }
    }
}
