// A tab that is not the current one is drawn faded until touched, its label as readable as on
// any button (at half opacity, label and all, it read at 1.9:1 on Black); the current tab is
// disabled and so drawn fully opaque.
ButtonSkin {
    objectName: "TabButtonSkin"
    upOpacity: 0.7
    disabledOpacity: 1
    fadesLabel: false
}
