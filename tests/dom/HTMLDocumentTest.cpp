// SPDX-License-Identifier: MIT
#include <espalier/dom.h>
#include <espalier/io/MemoryStream.h>
#include <espalier/xml/XmlTextReader.h>

#include "dom/DomNodes.h"
#include "dom/ExpectDomError.h"
#include "dom/HtmlPage.h"
#include "support/MemoryWriter.h"
#include "support/PrintAstring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Dom::HTMLDocument;

using support::ClassOf;
using support::kXhtml;

// Says where a page comes from.
class Fetched final : public HTMLDocument {
public:
    using HTMLDocument::SetDomain;
    using HTMLDocument::SetReferrer;
    using HTMLDocument::SetURL;
};

std::string Written(const Dom::Node& node) {
    support::MemoryWriter writer;
    Dom::WriteNode(node, *writer);
    return writer.Text();
}

}  // namespace

TEST(HTMLDocument, HasARootElement) {
    Dom::DOMImplementation implementation;
    const HTMLDocument document(kXhtml, "html", nullptr, &implementation);
    ASSERT_NE(document.DocumentElement(), nullptr);
    EXPECT_EQ(document.DocumentElement()->NodeName(), "html");
    EXPECT_EQ(document.DocumentElement()->NamespaceURI(), kXhtml);
    EXPECT_EQ(document.DocumentElement()->OwnerDocument(), &document);
    EXPECT_EQ(document.FirstChild(), document.LastChild());
    EXPECT_EQ(document.Implementation(), &implementation);
    EXPECT_EQ(document.Doctype(), nullptr);
    EXPECT_EQ(document.NodeName(), "#document");
    EXPECT_EQ(document.XmlVersion(), "1.0");
}

TEST(HTMLDocument, HasARootElementWithoutAName) {
    const HTMLDocument document("", "", nullptr, nullptr);
    ASSERT_NE(document.DocumentElement(), nullptr);
    EXPECT_EQ(document.DocumentElement()->NodeName(), "");
}

TEST(HTMLDocument, AnswersToTheNamesOfItsClasses) {
    HTMLDocument document(kXhtml, "html", nullptr, nullptr);
    Dom::Node* const node = &document;
    Dom::Document* const base = &document;
    EXPECT_EQ(node->QueryInterface("Dom::HTMLDocument"), &document);
    EXPECT_EQ(node->QueryInterface("Dom::Document"), base);
    EXPECT_EQ(node->QueryInterface("Dom::Node"), node);
    Dom::StyleSheets::DocumentStyle* const style = &document;
    EXPECT_EQ(node->QueryInterface("DocumentStyle"), style);
    EXPECT_EQ(node->QueryInterface("Dom::StyleSheets::DocumentStyle"), style);
    EXPECT_EQ(style->QueryInterface("Dom::HTMLDocument"), &document);
    EXPECT_EQ(node->QueryInterface("Dom::Element"), nullptr);
    Dom::Document plain;
    EXPECT_EQ(plain.QueryInterface("Dom::HTMLDocument"), nullptr);
}

TEST(HTMLDocument, ACloneHasThePropertiesAndNoChildren) {
    Dom::DOMImplementation implementation;
    HTMLDocument document(kXhtml, "html", nullptr, &implementation);
    document.LoadXml("<?xml version='1.0' encoding='utf-8' standalone='yes'?><html/>", "a/b.html");
    document.SetStrictErrorChecking(false);
    for (const bool deep : {true, false}) {
        SCOPED_TRACE(deep);
        const std::unique_ptr<Dom::Node> node(document.CloneNode(deep));
        auto* const clone = static_cast<HTMLDocument*>(node->QueryInterface("Dom::HTMLDocument"));
        ASSERT_NE(clone, nullptr);
        EXPECT_FALSE(clone->HasChildNodes());
        EXPECT_EQ(clone->OwnerDocument(), nullptr);
        EXPECT_EQ(clone->Implementation(), &implementation);
        EXPECT_EQ(clone->DocumentURI(), "a/b.html");
        EXPECT_EQ(clone->XmlEncoding(), "utf-8");
        EXPECT_EQ(clone->InputEncoding(), document.InputEncoding());
        EXPECT_EQ(clone->XmlVersion(), "1.0");
        EXPECT_TRUE(clone->XmlStandalone());
        EXPECT_FALSE(clone->StrictErrorChecking());
        EXPECT_EQ(clone->StyleSheets().Length(), 0U);
    }
}

TEST(HTMLDocument, IsMadeForTheNameHtmlAlone) {
    const struct {
        const char* uri;
        const char* name;
        bool isHtml;
    } kCases[] = {
        {kXhtml, "html", true},    {"", "html", true},  {kXhtml, "HTML", false},
        {kXhtml, "h:html", false}, {kXhtml, "", false},
    };
    Dom::DOMImplementation implementation;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Dom::Node> node(
            implementation.CreateDocument(c.uri, c.name, nullptr));
        EXPECT_EQ(node->QueryInterface("Dom::HTMLDocument") != nullptr, c.isHtml);
        ASSERT_NE(node->FirstChild(), nullptr);
        EXPECT_EQ(node->FirstChild()->NodeName(), c.name);
        EXPECT_EQ(node->FirstChild()->NamespaceURI(), c.uri);
        EXPECT_EQ(
            static_cast<Dom::Document*>(node->QueryInterface("Dom::Document"))->Implementation(),
            &implementation);
    }
}

TEST(HTMLDocument, LoadsDocuments) {
    HTMLDocument document(kXhtml, "html", nullptr, nullptr);
    document.LoadXml("<html xmlns='http://www.w3.org/1999/xhtml'><body id='b'>x</body></html>");
    ASSERT_NE(document.DocumentElement(), nullptr);
    EXPECT_EQ(document.DocumentElement()->NamespaceURI(), kXhtml);
    EXPECT_EQ(document.GetElementById("b"), document.DocumentElement()->FirstChild());
    EXPECT_EQ(document.DocumentElement()->TextContent(), "x");
}

// The factory.

TEST(HTMLDocument, TheNameTellsTheClassOfAnElement) {
    const struct {
        const char* name;
        const char* expected;
    } kCases[] = {
        {"style", "HTMLStyleElement"}, {"link", "HTMLLinkElement"}, {"meta", "HTMLMetaElement"},
        {"html", "HTMLElement"},       {"p", "HTMLElement"},        {"STYLE", "HTMLElement"},
        {"Link", "HTMLElement"},       {"META", "HTMLElement"},     {"styles", "HTMLElement"},
        {"h:style", "HTMLElement"},    {"h:link", "HTMLElement"},   {"", "HTMLElement"},
    };
    HTMLDocument page;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Dom::Element> element(page.CreateElement(c.name));
        EXPECT_EQ(ClassOf(element.get()), c.expected);
        EXPECT_EQ(element->NodeName(), c.name);
        EXPECT_EQ(element->NamespaceURI(), "");
        EXPECT_EQ(element->OwnerDocument(), &page);
        EXPECT_EQ(element->ParentNode(), nullptr);
        EXPECT_FALSE(element->HasAttributes());
    }
}

TEST(HTMLDocument, TheLocalNameTellsTheClassInTheNamespaceOfXhtml) {
    const struct {
        const char* uri;
        const char* name;
        const char* expected;
    } kCases[] = {
        {kXhtml, "style", "HTMLStyleElement"},
        {kXhtml, "link", "HTMLLinkElement"},
        {kXhtml, "meta", "HTMLMetaElement"},
        {kXhtml, "h:style", "HTMLStyleElement"},
        {kXhtml, "h:link", "HTMLLinkElement"},
        {kXhtml, "h:meta", "HTMLMetaElement"},
        {kXhtml, ":link", "HTMLLinkElement"},
        {kXhtml, "a:b:link", "HTMLElement"},  // the local name is "b:link"
        {kXhtml, "link:h", "HTMLElement"},
        {kXhtml, "h:LINK", "HTMLElement"},
        {kXhtml, "h:", "HTMLElement"},
        {kXhtml, "", "HTMLElement"},
        {kXhtml, "p", "HTMLElement"},
        {"", "style", "HTMLElement"},
        {"", "link", "HTMLElement"},
        {"", "meta", "HTMLElement"},
        {"urn:other", "style", "HTMLElement"},
        {"http://www.w3.org/2000/svg", "style", "HTMLElement"},
        {"http://www.w3.org/1999/xhtml/", "link", "HTMLElement"},
        {"HTTP://www.w3.org/1999/xhtml", "link", "HTMLElement"},
    };
    HTMLDocument page;
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.uri) + " " + c.name);
        const std::unique_ptr<Dom::Element> element(page.CreateElementNS(c.uri, c.name));
        EXPECT_EQ(ClassOf(element.get()), c.expected);
        EXPECT_EQ(element->NodeName(), c.name);
        EXPECT_EQ(element->NamespaceURI(), c.uri);
        EXPECT_EQ(element->OwnerDocument(), &page);
    }
}

TEST(HTMLDocument, LoadsElementsOfItsClasses) {
    constexpr char kPage[] =
        "<html xmlns='http://www.w3.org/1999/xhtml'><head><meta/><link/><style/></head>"
        "<s:svg xmlns:s='urn:svg'><s:style/></s:svg></html>";
    HTMLDocument page;
    page.LoadXml(kPage);
    Dom::Node* const head = page.DocumentElement()->FirstChild();
    EXPECT_EQ(ClassOf(page.DocumentElement()), "HTMLElement");
    EXPECT_EQ(ClassOf(head->FirstChild()), "HTMLMetaElement");
    EXPECT_EQ(ClassOf(head->FirstChild()->NextSibling()), "HTMLLinkElement");
    EXPECT_EQ(ClassOf(head->LastChild()), "HTMLStyleElement");
    EXPECT_EQ(ClassOf(head->NextSibling()->FirstChild()), "HTMLElement");
    EXPECT_EQ(Written(*Dom::NodePtr(page.CloneTree())), Written(page));

    // Without namespaces elements have none, and their whole names tell.
    Xml::XmlTextReader reader;
    IO::MemoryStream stream = support::StreamOf(kPage);
    reader.SetStream(&stream, false);
    reader.SetNamespaces(false);
    page.Load(reader, "");
    Dom::Node* const plainHead = page.DocumentElement()->FirstChild();
    EXPECT_EQ(ClassOf(plainHead->FirstChild()), "HTMLMetaElement");
    EXPECT_EQ(ClassOf(plainHead->LastChild()), "HTMLStyleElement");
    EXPECT_EQ(ClassOf(plainHead->NextSibling()->FirstChild()), "HTMLElement");
}

// Pages make their own elements quickly, those of derived documents by the factory.
TEST(HTMLDocument, ADerivedDocumentLoadsTheSame) {
    const char* const kPages[] = {
        "<html xmlns='http://www.w3.org/1999/xhtml'><link/><style/><meta/><LINK/><p/></html>",
        "<html><link/><style/><meta/></html>",
        "<h:html xmlns:h='http://www.w3.org/1999/xhtml'><h:link/><link/><h:STYLE/></h:html>",
        ("<html xmlns='http://www.w3.org/1999/xhtml'><link xmlns=''/><link xmlns='urn:x'/><link/>"
         "<x:meta xmlns:x='http://www.w3.org/1999/xhtml'/></html>"),
        "<style/>",
    };
    for (const char* const xml : kPages) {
        for (const bool namespaces : {true, false}) {
            SCOPED_TRACE(std::string(xml) + (namespaces ? "" : " without namespaces"));
            HTMLDocument page;
            Fetched derived;
            for (HTMLDocument* const one : {&page, static_cast<HTMLDocument*>(&derived)}) {
                Xml::XmlTextReader reader;
                IO::MemoryStream stream = support::StreamOf(xml);
                reader.SetStream(&stream, false);
                reader.SetNamespaces(namespaces);
                one->Load(reader, "");
            }
            EXPECT_EQ(ClassOf(page.DocumentElement()), ClassOf(derived.DocumentElement()));
            Dom::Node* other = derived.DocumentElement()->FirstChild();
            for (Dom::Node& child : page.DocumentElement()->Children()) {
                ASSERT_NE(other, nullptr);
                EXPECT_EQ(ClassOf(&child), ClassOf(other));
                EXPECT_EQ(child.NodeName(), other->NodeName());
                EXPECT_EQ(child.NamespaceURI(), other->NamespaceURI());
                other = other->NextSibling();
            }
            EXPECT_EQ(other, nullptr);
            if (namespaces) {
                EXPECT_EQ(Written(page), Written(derived));
            }
        }
    }
}

TEST(HTMLDocument, CopiesOfTreesAreOfItsClasses) {
    HTMLDocument page;
    page.LoadXml("<html xmlns='http://www.w3.org/1999/xhtml'><link/><style/><meta/><p/></html>");
    const Dom::NodePtr copy(page.DocumentElement()->CloneTree());
    HTMLDocument other;
    const Dom::NodePtr imported(other.ImportNode(*page.DocumentElement(), true));
    Dom::Document plain;
    const Dom::NodePtr plainCopy(plain.ImportNode(*page.DocumentElement(), true));
    for (Dom::Node* const root : {copy.get(), imported.get()}) {
        EXPECT_EQ(ClassOf(root->FirstChild()), "HTMLLinkElement");
        EXPECT_EQ(ClassOf(root->FirstChild()->NextSibling()), "HTMLStyleElement");
        EXPECT_EQ(ClassOf(root->LastChild()->PreviousSibling()), "HTMLMetaElement");
        EXPECT_EQ(ClassOf(root->LastChild()), "HTMLElement");
    }
    EXPECT_EQ(ClassOf(plainCopy->FirstChild()), "Element");
}

// Parts of the page.

TEST(HTMLDocument, HasATitle) {
    const struct {
        const char* xml;
        const char* title;
    } kCases[] = {
        {"<html/>", ""},
        {"<html><head/></html>", ""},
        {"<html><head><title/></head></html>", ""},
        {"<html><head><title>T</title></head></html>", "T"},
        {"<html><head> <title> T </title></head></html>", " T "},
        {"<html><head><title><![CDATA[T]]></title></head></html>", "T"},
        {"<html><head><title>T<b/>U</title></head></html>", "T"},
        {"<html><head><title><b>T</b></title></head></html>", ""},
        {"<html><head><title><!--c-->T</title></head></html>", ""},
        // The first title that has children.
        {"<html><head><title/><title>T</title><title>U</title></head></html>", "T"},
        {"<html><head><title><b/></title><title>T</title></head></html>", ""},
        // The first head alone.
        {"<html><head/><head><title>T</title></head></html>", ""},
        {"<html><body/><head><title>T</title></head></html>", "T"},
        // Children alone.
        {"<html><title>T</title></html>", ""},
        {"<html><head><p><title>T</title></p></head></html>", ""},
        {"<html><p><head><title>T</title></head></p></html>", ""},
        {"<head><title>T</title></head>", ""},
        // Names are local, and exact.
        {"<h:html xmlns:h='urn:h'><h:head><h:title>T</h:title></h:head></h:html>", "T"},
        {"<any><head><title>T</title></head></any>", "T"},
        {"<html><HEAD><title>T</title></HEAD></html>", ""},
        {"<html><head><Title>T</Title></head></html>", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.xml);
        HTMLDocument page;
        page.LoadXml(c.xml);
        EXPECT_EQ(page.Title(), c.title);
    }
    EXPECT_EQ(HTMLDocument().Title(), "");
}

TEST(HTMLDocument, SetsTheTitle) {
    const struct {
        const char* xml;
        const char* expected;
    } kCases[] = {
        {"<html/>", "<html><head><title>N</title></head></html>"},
        {"<html><body/></html>", "<html><head><title>N</title></head><body/></html>"},
        {"<html><p/><body/><body/></html>",
         "<html><p/><head><title>N</title></head><body/><body/></html>"},
        {"<html><p/></html>", "<html><p/><head><title>N</title></head></html>"},
        {"<html><head/><body/></html>", "<html><head><title>N</title></head><body/></html>"},
        {"<html><body/><head/></html>", "<html><body/><head><title>N</title></head></html>"},
        {"<html><head><meta/></head></html>", "<html><head><meta/><title>N</title></head></html>"},
        {"<html><head><title/></head></html>", "<html><head><title>N</title></head></html>"},
        {"<html><head><title>T<b>U</b>V<!--c--></title></head></html>",
         "<html><head><title>N</title></head></html>"},
        {"<html><head><title/><title>T</title></head></html>",
         "<html><head><title>N</title><title>T</title></head></html>"},
        {"<html xmlns=\"urn:x\"><body/></html>",
         "<html xmlns=\"urn:x\"><head><title>N</title></head><body/></html>"},
        {"<h:html xmlns:h=\"urn:x\"><h:body/></h:html>",
         "<h:html xmlns:h=\"urn:x\"><h:head><h:title>N</h:title></h:head><h:body/></h:html>"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.xml);
        HTMLDocument page;
        page.LoadXml(c.xml);
        page.SetTitle("N");
        EXPECT_EQ(Written(*page.DocumentElement()), c.expected);
        EXPECT_EQ(page.Title(), "N");
        // It is set again where it is.
        page.SetTitle("N");
        EXPECT_EQ(Written(*page.DocumentElement()), c.expected);
    }
}

// A head that only some links lead to would be missed, and made again.
TEST(HTMLDocument, AllLinksLeadToAHeadThatIsMade) {
    HTMLDocument page;
    page.LoadXml("<html xmlns='http://www.w3.org/1999/xhtml'><p/><body/></html>");
    page.SetTitle("1");
    Dom::Node& root = *page.DocumentElement();
    EXPECT_EQ(support::Forward(root), "p head body");
    EXPECT_EQ(support::Backward(root), "body head p");
    EXPECT_EQ(page.GetElementsByTagName("head").Length(), 1U);
    EXPECT_EQ(page.GetElementsByTagName("head").Item(0)->NamespaceURI(), kXhtml);
    EXPECT_EQ(page.GetElementsByTagName("title").Item(0)->NamespaceURI(), kXhtml);
}

TEST(HTMLDocument, SetsTheTitleToWhatIsInIt) {
    constexpr char kTitle[] = "a title that is longer than what a string keeps inside";
    HTMLDocument page;
    page.LoadXml(astring("<html><head><title>") + kTitle + "</title></head></html>");
    page.SetTitle(page.DocumentElement()->FirstChild()->FirstChild()->FirstChild()->NodeValue());
    EXPECT_EQ(page.Title(), kTitle);
    page.SetTitle("");
    EXPECT_EQ(page.Title(), "");
    EXPECT_EQ(Written(*page.DocumentElement()), "<html><head><title></title></head></html>");
    page.SetTitle("a < b & c");
    EXPECT_EQ(page.Title(), "a < b & c");
}

TEST(HTMLDocument, WithoutARootElementThereIsNoTitleToSet) {
    HTMLDocument page;
    page.SetTitle("T");
    EXPECT_FALSE(page.HasChildNodes());
    EXPECT_EQ(page.Body(), nullptr);
}

TEST(HTMLDocument, AReadOnlyPlaceTakesNoTitle) {
    using Locked = support::Lockable<Dom::HTMLElement>;
    for (const char* const locked : {"html", "head", "title"}) {
        SCOPED_TRACE(locked);
        HTMLDocument page;
        Dom::Node* parent = &page;
        for (const char* const name : {"html", "head", "title"}) {
            auto* const element = new Locked("", name, &page);
            parent->AppendChild(element);
            parent = element;
            if (name == std::string_view(locked)) break;
        }
        static_cast<Locked*>(parent)->SetReadOnly(true);
        const std::string before = Written(*page.DocumentElement());
        EXPECT_DOM_ERROR(page.SetTitle("T"), "7 This node is read-only");
        EXPECT_EQ(Written(*page.DocumentElement()), before);
    }
}

TEST(HTMLDocument, HasABody) {
    const struct {
        const char* xml;
        const char* key;
    } kCases[] = {
        {"<html><head/><body k='1'/><body k='2'/></html>", "1"},
        {"<h:html xmlns:h='urn:h'><h:body k='1'/></h:html>", "1"},
        {"<html><BODY k='1'/></html>", "-"},
        {"<html><p><body k='1'/></p></html>", "-"},
        {"<html/>", "-"},
        {"<body k='1'/>", "-"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.xml);
        HTMLDocument page;
        page.LoadXml(c.xml);
        Dom::Element* const body = page.Body();
        EXPECT_EQ(body == nullptr ? "-" : body->GetAttribute("k").str(), c.key);
    }
}

TEST(HTMLDocument, FindsFormControlsByName) {
    HTMLDocument page;
    page.LoadXml(
        "<html><input name='n'/><p name='n'><textarea name='n'/></p><select name='m'/>"
        "<button name='n'/></html>");
    EXPECT_EQ(support::Members(page.GetElementsByName("n")), "input textarea button");
    EXPECT_EQ(support::Members(page.GetElementsByName("m")), "select");
    EXPECT_EQ(page.GetElementsByName("x").Length(), 0U);
}

// Addresses.

TEST(HTMLDocument, TheUriOfTheDocumentTellsItsAddress) {
    const struct {
        const char* uri;
        const char* domain;
    } kCases[] = {
        {"", ""},
        {"page.xhtml", ""},
        {"/home/me/page.xhtml", ""},
        {"file:///home/me/page.xhtml", ""},
        {"http://host.example/a/b", "host.example"},
        {"http://host.example", "host.example"},
        {"http://host.example?q", "host.example"},
        {"http://host.example:8080/a", "host.example"},
        {"https://me:secret@host.example:8080/a", "host.example"},
        {"http://[::1]:80/a", "[::1]"},
        {"//host.example/a", "host.example"},
        {"mailto:me@host.example", ""},
        {"C:\\a\\b.xhtml", ""},
    };
    HTMLDocument page;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.uri);
        page.SetDocumentURI(c.uri);
        EXPECT_EQ(page.URL(), c.uri);
        EXPECT_EQ(page.Domain(), c.domain);
        EXPECT_EQ(page.Referrer(), "");
        EXPECT_EQ(page.Cookie(), "");
    }
}

TEST(HTMLDocument, KeepsWhatItIsGiven) {
    Fetched page;
    page.SetDocumentURI("http://a.example/x");
    page.SetCookie("c=1");
    page.SetReferrer("http://r.example/");
    page.SetURL("http://u.example/y");
    EXPECT_EQ(page.Domain(), "u.example");
    page.SetDomain("example");
    const std::unique_ptr<Dom::Node> clone(page.CloneNode(true));
    for (const HTMLDocument* const one :
         {static_cast<const HTMLDocument*>(&page), static_cast<const HTMLDocument*>(clone.get())}) {
        EXPECT_EQ(one->Cookie(), "c=1");
        EXPECT_EQ(one->Referrer(), "http://r.example/");
        EXPECT_EQ(one->URL(), "http://u.example/y");
        EXPECT_EQ(one->Domain(), "example");
    }
    page.SetCookie("");
    page.SetURL("");
    page.SetDomain("");
    EXPECT_EQ(page.Cookie(), "");
    EXPECT_EQ(page.URL(), "http://a.example/x");
    EXPECT_EQ(page.Domain(), "a.example");
}

TEST(HTMLDocument, ACloneHasElementsOfItsClasses) {
    HTMLDocument page;
    page.LoadXml("<html/>");
    const std::unique_ptr<Dom::Node> node(page.CloneNode(false));
    auto* const clone = static_cast<HTMLDocument*>(node.get());
    const std::unique_ptr<Dom::Element> made(clone->CreateElement("link"));
    EXPECT_EQ(ClassOf(made.get()), "HTMLLinkElement");
    EXPECT_EQ(clone->Forms().Length(), 0U);
    clone->LoadXml("<form/>");
    EXPECT_EQ(clone->Forms().Length(), 1U);
    EXPECT_EQ(page.Forms().Length(), 0U);
}
