ButtonSkin {
    objectName: "MenuButtonSkin"
}
