import QtQuick
import Kindrel

// A row of the chapter with the second translation's column beside the first.
VerseRow {
    id: row
    required property string text2
    required property string family2
    required property real x2
    required property real width2
    required property bool rtl2
    required property bool styled2

    VerseLabel {
        objectName: "bible2label" + row.idnum
        idnum: row.idnum
        x: row.x2
        y: Units.px(20)
        width: row.width2
        rightToLeft: row.rtl2
        textFormat: row.styled2 ? Text.StyledText : Text.PlainText
        text: row.text2
        color: row.fontColor
        font.family: row.family2
        font.pixelSize: row.textFontSize
        font.underline: row.underline
        backgroundColor: Qt.rgba(row.highlight.r, row.highlight.g, row.highlight.b, 1)
        backgroundOpacity: row.highlight.a
    }
}
