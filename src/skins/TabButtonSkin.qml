// A tab that is not the current one stays half transparent until touched; the current tab
// is disabled and so drawn fully opaque.
ButtonSkin {
    objectName: "TabButtonSkin"
    stateOpacities: ({ "up": 0.5, "over": 1, "down": 1, "disabled": 1 })
}
