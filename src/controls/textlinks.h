#pragma once

#include <QFont>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Where the links of a formatted text lie, laid out as a Text item lays it out (its font, its
// width, no margin), so the keyboard can reach each link as a control of its own: a Text has
// no focus or geometry for the links inside it.
class TextLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY inputChanged)
    Q_PROPERTY(bool markdown READ markdown WRITE setMarkdown NOTIFY inputChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY inputChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputChanged)
    // One map a link: href, text, and x, y, width, height of its first line in the item.
    Q_PROPERTY(QVariantList links READ links NOTIFY linksChanged)

public:
    using QObject::QObject;

    QString text() const { return text_; }
    void setText(const QString& text);
    bool markdown() const { return markdown_; }
    void setMarkdown(bool markdown);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    double width() const { return width_; }
    void setWidth(double width);
    QVariantList links() const { return links_; }

signals:
    void inputChanged();
    void linksChanged();

private:
    void update();

    QString text_;
    bool markdown_ = true;
    QFont font_;
    double width_ = -1;
    QVariantList links_;
};
