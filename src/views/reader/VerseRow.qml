import QtQuick
import Kindrel

// A row of the chapter (the header or a verse) at its measured place: the verse number with the
// user's marks under it and the text of one translation (its section headings first), over the
// verse's highlight; a text with headings, red letters, italics or footnote markers is
// StyledText. SideBySideRow adds the second translation's column. Only what a row shows is
// made: the marks and the highlight wait until the verse has them.
CustomGroup {
    id: row
    property color fontColor
    required property int idnum
    required property real rowY
    required property real rowHeight
    required property string numberText
    required property string text1
    required property string family1
    required property real x1
    required property real width1
    required property bool rtl1
    required property bool underline
    required property color highlight
    required property int textFontSize
    required property int numberFontSize
    required property bool styled1
    // The text labels begin with the verse's section headings; its number stands below them.
    required property real headingHeight
    required property int marks
    readonly property string markName: marks === 1 ? "bookmark" : marks === 2 ? "note" : "both"
    // A screen reader's press on a verse (AccessibleRows) selects it, as a tap does.
    signal pressedByReader()
    objectName: "verseRow" + idnum
    y: rowY
    height: rowHeight

    Text {
        objectName: "vNumlabel" + row.idnum
        visible: row.idnum > 0
        x: 0.025 * row.width
        y: Units.px(20) + row.headingHeight
        // As wide as the number, wrapping at its column's width.
        width: Math.min(implicitWidth, 0.075 * row.width)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        LayoutMirroring.enabled: false
        // A mark whose picture cannot be drawn stands under the number as its sign, as the
        // buttons' icons give way to theirs: no item more for every row.
        text: row.marks !== 0 && !IconPurposes.drawable("mark-" + row.markName)
              ? row.numberText + "\n" + IconPurposes.inWords("mark-" + row.markName) : row.numberText
        color: row.fontColor
        font.bold: true
        font.pixelSize: row.numberFontSize
    }
    // The user's marks under the number, in the room the line break after every verse leaves,
    // so the row keeps the height it was measured with: a bookmark, a note, or both side by
    // side. A tap on a note's (the number's column below the number) opens it; that is the one
    // tap handler's to tell.
    Loader {
        active: row.marks !== 0
        sourceComponent: Image {
            objectName: "verseMarks" + row.idnum
            readonly property real size: Math.max(6, Math.floor(Math.min(row.numberFontSize * 0.8, 0.07 * row.width / 2.1)))
            x: 0.025 * row.width
            y: Units.px(20) + row.headingHeight + Math.round(row.numberFontSize * 1.2)
            readonly property string mark: row.markName
            readonly property bool drawn: IconPurposes.drawable("mark-" + mark)
            // In the text's colour: dark marks on the light themes, light ones on the dark.
            source: drawn ? App.assetUrl((Theme.dark ? "assets/icons/dark/mark-" : "assets/icons/mark-") + mark + ".svg") : ""
            width: row.marks === 3 ? Math.round(size * 46 / 22) : size
            height: size
            sourceSize.width: width
            sourceSize.height: height
        }
    }
    VerseLabel {
        objectName: "bible1label" + row.idnum
        idnum: row.idnum
        x: row.x1
        y: Units.px(20)
        width: row.width1
        rightToLeft: row.rtl1
        textFormat: row.styled1 ? Text.StyledText : Text.PlainText
        text: row.text1
        color: row.fontColor
        font.family: row.family1
        font.pixelSize: row.textFontSize
        font.underline: row.underline
        backgroundColor: Qt.rgba(row.highlight.r, row.highlight.g, row.highlight.b, 1)
        backgroundOpacity: row.highlight.a
    }
}
