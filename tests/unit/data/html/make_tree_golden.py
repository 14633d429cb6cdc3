#!/usr/bin/env python3
"""Writes tree_cases.dat: malformed markup and the tree html5lib (Debian's python3-html5lib, a
reference implementation of the HTML parser) builds for it, in the html5lib test format.

Run from this folder: /usr/bin/python3 make_tree_golden.py
html5lib 1.1 predates <template> parsing and a few later fixes; cases for those live in
tree_cases_current.dat, written by hand. It also predates the parsing of a select's contents like
the body's: select cases live in tree_cases_select.dat, written by hand. Add no select case here.
"""
import html5lib

CASES = [
    # implied end tags and auto-closing
    "<p>one<p>two<div>three</p>four",
    "<ul><li>a<li>b<ol><li>c</ul>d",
    "<dl><dt>term<dd>def<dt>term2</dl>",
    "<select><option>a<option>b<optgroup><option>c</select>after",
    "<p><table><tr><td>cell</table>",
    "<!DOCTYPE html><p><table><tr><td>cell</table>",
    "<h1>a<h2>b</h1>c",
    "<pre>\nfirst line\nsecond</pre>",
    "<textarea>\n<b>not bold</b></textarea>",
    "<button>a<button>b",
    # formatting elements: reconstruction and the adoption agency
    "<b>bold<i>both</b>italic</i>plain",
    "<p>Hello<b>World<p>Again</b></p>",
    "<a href=x>1<div>2</a>3</div>",
    "<a>1<a>2</a>3",
    "<b><b><b><b>x</b></b></b></b>",
    "<b id=1><b id=1><b id=1><b id=1><p>x",
    "<nobr>a<nobr>b",
    "<font color=red><table><tr><td>x</font>y</table>",
    "<div><b><p>x</div>y",
    "<b>1<p>2</b>3</p>4",
    # tables and foster parenting
    "<table>text<tr><td>cell</td>more</tr></table>",
    "<table><b>bold<tr><td>cell</table>",
    "<table><tr><td>a<td>b<tr><td>c</table>",
    "<table><caption>cap<tr><td>x</table>",
    "<table><colgroup><col><col></colgroup><tbody></table>",
    "<table><input type=hidden><input type=text></table>",
    "<table><td>direct</td></table>",
    "<table><tr><td><table><tr><td>inner</table>outer</table>",
    "<table><form><tr><td>x</form></table>",
    # head and body handling
    "<title>a &amp; <b>b</b></title>text",
    "<html><head></head>between<body>x</body></html>after",
    "<body a=1><body b=2>x",
    "<head><meta charset=utf-8><link rel=x></head><script>if (a < b) {}</script>",
    "<style>p > a { }</style><p>x",
    "</html>trailing<!--c-->",
    "<frameset><frame></frameset>",
    "<p>x<frameset>",
    "x</body>y</html>z",
    # raw text and script data
    "<script><!--<script></script>--></script>after",
    "<script>a</scrip>b</script>",
    "<xmp><b>&amp;</b></xmp>",
    "<iframe><p>x</iframe>",
    "<plaintext></plaintext><b>",
    # foreign content
    "<svg><foreignObject><p>html</foreignObject><circle/></svg>",
    "<svg viewbox='0 0 1 1' xlink:href=x><path d=M0/></svg>",
    "<math><mi>x</mi><annotation-xml encoding='text/html'><div>d</div></annotation-xml></math>",
    "<svg><b>breaks out</b></svg>",
    "<svg><![CDATA[<raw>]]></svg>",
    # comments, doctype, character references
    "<!doctype html public '-//W3C//DTD HTML 4.01//EN'><p>x",
    "<!-- a -- b --!><!--><!---x--->",
    "<?php echo 1 ?>text",
    "&amp;&lt;&gt;&quot;&apos;&nbsp;&notin;&notit;&copy&#65;&#x263A;&#128;&#0;&#x110000;&#xD800;",
    "<a href='?a=1&copy=2&amp;b=&lt;'>x</a>",
    "AT&T &unknown; &#; &#x; &amp",
    "<div\x00a=1>x\x00y</div>",
    "<p id=a id=b class=c>dup</p>",
    "<p/x y='1'z>t",
    "<a href=\"x\"b>text",
    "</>x</ p>y<//z>",
]


def tree(data):
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("dom"), namespaceHTMLElements=False)
    document = parser.parse(data, scripting=True)
    lines = []
    for line in parser.tree.testSerializer(document).split("\n"):
        if line == "#document":
            continue
        if line.startswith("| "):
            line = "|" + line[2:]
        lines.append(line)
    return "\n".join(lines)


def main():
    with open("tree_cases.dat", "w", encoding="utf-8") as out:
        for data in CASES:
            out.write("#data\n%s\n#document\n%s\n\n" % (data, tree(data)))


if __name__ == "__main__":
    main()
