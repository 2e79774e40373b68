#pragma once

#include <QLayout>
#include <QList>

// Lays out a panel's children by edge alignment, the way the window was designed:
// first the top-aligned children from the top down, then the bottom-aligned from
// the bottom up, then left, then right, in the order they were added; a client-
// aligned child takes what is left. Hidden children take no space. Children that
// are not in the layout keep the geometry they were given.
class AlignLayout : public QLayout {
public:
    enum Align { Top, Bottom, Left, Right, Client };

    explicit AlignLayout(QWidget *parent);
    ~AlignLayout() override;

    void add(QWidget *w, Align align);
    void setAlign(QWidget *w, Align align);
    Align align(const QWidget *w) const;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry {
        QLayoutItem *item;
        Align align;
    };
    QList<Entry> m_entries;
};
