// The script of the modern theme's pages: "/" focuses the search box, the
// search box leads to the search page (without this script it leads to the
// A-Z index), and on the search page the names of the search index that
// match the query are listed, the exact name first, then the names that
// start with the query, then those that contain it.
(function () {
  "use strict";

  var kMaxResults = 200;

  function searchBox() { return document.getElementById("kivra-q"); }

  // The items of the index that the search data script handed over, each
  // as {name, lower, kind, href, module}.
  function indexItems(data, base) {
    var items = [];
    data.p.forEach(function (page) {
      var file = page[0], module = page[1], library = page[2], kinds = page[3], names = page[4];
      var anchors = page[5] || {};
      for (var i = 0; i < names.length; i++) {
        var anchor = Object.prototype.hasOwnProperty.call(anchors, i) ? anchors[i] : names[i];
        items.push({
          name: names[i],
          lower: names[i].toLowerCase(),
          kind: data.k[parseInt(kinds.charAt(i), 36)] || "",
          href: base + file + "#" + encodeURIComponent(anchor),
          module: module,
          library: library
        });
      }
    });
    return items;
  }

  // The rank of `item` for the query, lower first: the exact name, then
  // the names that start with the query, then those that hold it; in each
  // the names that match in case before those that match in another case.
  // -1: no match.
  function rank(item, query, lower) {
    if (item.name === query) return 0;
    if (item.lower === lower) return 1;
    if (item.name.indexOf(query) === 0) return 2;
    var at = item.lower.indexOf(lower);
    if (at === 0) return 3;
    if (at < 0) return -1;
    return item.name.indexOf(query) >= 0 ? 4 : 5;
  }

  function search(items, query) {
    var lower = query.toLowerCase(), found = [];
    for (var i = 0; i < items.length; i++) {
      var r = rank(items[i], query, lower);
      if (r >= 0) found.push({ rank: r, item: items[i] });
    }
    found.sort(function (a, b) {
      return a.rank - b.rank || a.item.name.length - b.item.name.length ||
        (a.item.name < b.item.name ? -1 : a.item.name > b.item.name ? 1 : 0);
    });
    return found;
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text) e.textContent = text;
    return e;
  }

  function showResults(items, query, list, status) {
    list.textContent = "";
    if (!query) {
      status.textContent = "Type a name to search for.";
      return;
    }
    var found = search(items, query);
    var shown = Math.min(found.length, kMaxResults);
    for (var i = 0; i < shown; i++) {
      var item = found[i].item, li = element("li");
      var a = element("a");
      a.href = item.href;
      a.appendChild(element("code", "", item.name));
      li.appendChild(a);
      li.appendChild(document.createTextNode(" "));
      li.appendChild(element("span", "kind", item.kind));
      var where = " in module " + item.module + (item.library ? " (library " + item.library + ")" : "");
      li.appendChild(element("span", "where", where));
      list.appendChild(li);
    }
    if (found.length === 0) status.textContent = "No documented name matches \u201c" + query + "\u201d.";
    else if (shown < found.length)
      status.textContent = found.length + " names match; the first " + shown + " are shown.";
    else status.textContent = found.length + (found.length === 1 ? " name matches." : " names match.");
  }

  // Up and down move between the search box and the results.
  function resultKeys(list) {
    document.addEventListener("keydown", function (event) {
      if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
      var links = Array.prototype.slice.call(list.querySelectorAll("a"));
      if (links.length === 0) return;
      var box = searchBox(), at = links.indexOf(document.activeElement);
      if (document.activeElement !== box && at < 0) return;
      event.preventDefault();
      if (event.key === "ArrowDown") links[at < 0 ? 0 : Math.min(at + 1, links.length - 1)].focus();
      else if (at <= 0) box.focus();
      else links[at - 1].focus();
    });
  }

  function searchPage(list) {
    var status = document.getElementById("kivra-status");
    var data = window.kivraSearchIndex;
    if (!data) {
      status.textContent = "The search index did not load; the A-Z index lists every name.";
      return;
    }
    var items = indexItems(data, list.getAttribute("data-base") || "");
    var box = searchBox();
    var query = new URLSearchParams(window.location.search).get("q") || "";
    if (box) box.value = query;
    showResults(items, query, list, status);
    if (box) {
      box.addEventListener("input", function () {
        showResults(items, box.value, list, status);
        var url = new URL(window.location.href);
        url.searchParams.set("q", box.value);
        try { window.history.replaceState(null, "", url.href); } catch (e) { /* file:// may refuse */ }
      });
    }
    resultKeys(list);
    if (!query && box) box.focus();
  }

  function start() {
    var box = searchBox();
    if (box && box.form && box.form.getAttribute("data-search"))
      box.form.setAttribute("action", box.form.getAttribute("data-search"));
    document.addEventListener("keydown", function (event) {
      if (event.key !== "/" || event.ctrlKey || event.metaKey || event.altKey || !box) return;
      var t = event.target;
      if (t && (t.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(t.tagName))) return;
      event.preventDefault();
      box.focus();
      box.select();
    });
    var list = document.getElementById("kivra-results");
    if (list) searchPage(list);
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
