import QtQuick
import Kindrel

// The text area: the translation lists over the chapter's rows, of which only those near the
// visible part have items, and the one tap handler for all of them.
KeyFlickable {
    id: scroller1
    objectName: "scroller1"
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Chapter")
    required property ReadBibleView view
    clip: true
    contentWidth: width
    contentHeight: Math.max(view.contentHeight, height)
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds

    Item {
        id: scrollerVGroup
        objectName: "scrollerVGroup"
        width: scroller1.width
        height: scroller1.contentHeight

        TranslationLists {
            view: scroller1.view
            width: parent.width
            height: scroller1.view.bibleRowHeight
            z: 2
        }

        // One handler for every row: the row under the tap is found from the measured
        // rows, and a verse's note mark too. An item, not a tap handler, so a tap on a bar
        // over the text stays the bar's.
        MouseArea {
            objectName: "verseTapArea"
            anchors.fill: parent
            // Shift and a tap, or a finger held still, extend the selection to the verse.
            onClicked: function(mouse) {
                scroller1.view.verseTapAt(mouse.y, mouse.x, (mouse.modifiers & Qt.ShiftModifier) !== 0)
            }
            onPressed: function(mouse) { scroller1.view.versePressedAt(mouse.y) }
            onReleased: scroller1.view.versePressEnded()
            onCanceled: scroller1.view.versePressEnded()
        }

        // A chapter side by side makes its rows with the second column; one of a single text
        // makes none of it.
        Repeater {
            id: rows
            model: scroller1.view.rows
            delegate: scroller1.view.sideBySide ? sideBySideRow : singleRow
        }
        Component {
            id: singleRow
            VerseRow {
                fontColor: scroller1.view.fontColor
                width: scrollerVGroup.width
            }
        }
        Component {
            id: sideBySideRow
            SideBySideRow {
                fontColor: scroller1.view.fontColor
                width: scrollerVGroup.width
            }
        }
    }
    // The verses as text for a screen reader, while one listens: nothing is asked of the rows
    // otherwise.
    Connections {
        target: AccessibleRows.active() ? rows : null
        function onItemAdded(index, row) {
            AccessibleRows.describe(row, row.idnum > 0 ? Accessible.Paragraph : Accessible.Heading,
                                    scroller1.view.rows.spoken(index))
            row.pressedByReader.connect(() => scroller1.view.verseClick(row.idnum))
            // A mark added or taken away is said too.
            row.marksChanged.connect(() => AccessibleRows.describe(row, Accessible.Paragraph,
                                                                   scroller1.view.rows.spokenRow(row.idnum)))
        }
    }
}
