import QtQuick
import Kindrel

// The translation lists over the chapter: the first, and the second beside it in parallel.
CustomGroup {
    id: lists
    objectName: "bibleDDGroup"
    required property ReadBibleView view

    DropDownList {
        objectName: "bible1DD"
        accessibleName: lists.view.parallel ? qsTr("First translation") : qsTr("Translation")
        x: 0.1 * lists.width
        width: (lists.view.parallel ? 0.425 : 0.875) * lists.width
        height: parent.height
        items: lists.view.biblesDP
        selectedIndex: lists.view.bible1index
        onChange: function(i) { lists.view.setBible1(i) }
    }
    DropDownList {
        objectName: "bible2DD"
        accessibleName: qsTr("Second translation")
        visible: lists.view.parallel
        x: 0.55 * lists.width
        width: 0.425 * lists.width
        height: parent.height
        items: lists.view.biblesDP
        selectedIndex: lists.view.bible2index
        onChange: function(i) { lists.view.setBible2(i) }
    }
}
