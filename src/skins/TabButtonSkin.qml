// A tab that is not the current one stays half transparent until touched; the current tab
// is disabled and so drawn fully opaque.
ButtonSkin {
    objectName: "TabButtonSkin"
    upOpacity: 0.5
    disabledOpacity: 1
}
