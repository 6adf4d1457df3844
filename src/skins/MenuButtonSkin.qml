ButtonSkin {
    objectName: "MenuButtonSkin"
    stateOpacities: ({ "up": 1, "over": 1, "down": 1, "disabled": 0.5 })
}
