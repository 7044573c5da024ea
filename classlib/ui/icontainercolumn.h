#pragma once
// One column of a container's details view: it shows each record's icon or each record's text.

class IContainerColumn {
public:
    enum DataKind { isIcon, isText };
    enum Style : unsigned long {
        readOnly = 0x1,
        horizontalLeft = 0x2,
        verticalCenter = 0x4,
        defaultHeadingStyle = 0x0,
    };

    explicit IContainerColumn(DataKind kind, unsigned long dataStyle = verticalCenter,
                              unsigned long headingStyle = defaultHeadingStyle)
        : kind_(kind), dataStyle_(dataStyle), headingStyle_(headingStyle) {}

    DataKind kind() const { return kind_; }
    unsigned long dataStyle() const { return dataStyle_; }
    unsigned long headingStyle() const { return headingStyle_; }

private:
    DataKind kind_;
    unsigned long dataStyle_;
    unsigned long headingStyle_;
};
