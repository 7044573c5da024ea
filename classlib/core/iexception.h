/*
 * Declares the exception base and four subclasses made by one macro. Setters return the exception
 * so that a thrower can chain them before throwing, and addLocation appends to a list read back by
 * index.
 */
#pragma once
// The class library's exception family. An exception carries a stack of message texts (the
// newest one is what a handler shows), an error id, a severity and the location records of the
// places that threw or passed it on.

#include "istring.h"

#include <exception>
#include <vector>

// Throwers fill it with a module name, the function's qualified name and __LINE__.
struct IExceptionLocation {
    IString fileName;
    IString functionName;
    unsigned long lineNumber = 0;
};

class IException : public std::exception {
public:
    enum Severity { unrecoverable, recoverable };

    explicit IException(const IString& errorText, unsigned long errorId = 0,
                        Severity severity = unrecoverable);

    // The newest text is index 0.
    IString text(std::size_t indexFromTop = 0) const;
    std::size_t textCount() const { return texts_.size(); }
    IException& appendText(const IString& errorText);
    IException& setText(const IString& errorText);

    unsigned long errorId() const { return errorId_; }
    IException& setErrorId(unsigned long id) {
        errorId_ = id;
        return *this;
    }
    Severity severity() const { return severity_; }
    bool isRecoverable() const { return severity_ == recoverable; }
    IException& setSeverity(Severity s) {
        severity_ = s;
        return *this;
    }

    IException& addLocation(const IExceptionLocation& location);
    std::size_t locationCount() const { return locations_.size(); }
    // at() throws std::out_of_range for an index not below locationCount().
    const IExceptionLocation& locationAtIndex(std::size_t index) const { return locations_.at(index); }

    // Each class the macro makes overrides this with its own name, so a handler holding a base
    // reference can tell the kind.
    virtual const char* name() const { return "IException"; }
    const char* what() const noexcept override;

private:
    std::vector<IString> texts_;
    unsigned long errorId_;
    Severity severity_;
    std::vector<IExceptionLocation> locations_;
};

// A child passes text, id and severity straight to its parent with the same defaults, adds no
// members, and names itself by stringizing the class name.
#define OSTREL_DECLARE_EXCEPTION(Child, Parent)                                                              \
    class Child : public Parent {                                                                            \
    public:                                                                                                  \
        explicit Child(const IString& errorText, unsigned long errorId = 0,                                  \
                       Severity severity = unrecoverable)                                                    \
            : Parent(errorText, errorId, severity) {}                                                        \
        const char* name() const override { return #Child; }                                                 \
    }

OSTREL_DECLARE_EXCEPTION(IAccessError, IException);
OSTREL_DECLARE_EXCEPTION(IInvalidRequest, IException);
OSTREL_DECLARE_EXCEPTION(IInvalidParameter, IException);
OSTREL_DECLARE_EXCEPTION(IResourceExhausted, IException);
