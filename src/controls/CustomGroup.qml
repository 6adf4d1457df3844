import QtQuick

// A plain group whose children sit at their own x and y; carries an id like CustomLabel.
// Taps are handled once for many groups by whoever holds them, which reads idnum. Its size
// is set by its holder: following its children's geometry would cost every row a binding.
Item {
    property int idnum: 0
}
