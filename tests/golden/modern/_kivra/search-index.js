window.kivraSearchIndex={k:["define","macro","global","function","type"],p:[
["calc.htm","calc","","01233",["CALC_MAX","CALC_MAXOF","calc_calls","calc_add","calc_mul"]],
["geom_shape.htm","shape","geom","433",["Shape","shape_triangle","shape_area"]],
["geom_geom.htm","geom","geom","43",["Point","geom_distance"]]]};
